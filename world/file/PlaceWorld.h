// Putting a newly written world in its file's place without losing a save
// another program makes at that very moment: the game's Ctrl+S and
// vornamap's from-tiled both put their world in place so. Needs no GL.
#pragma once
#include <functional>
#include <string>

// What a look at a world file found: the world the saving side merged with
// (or no file, when it found none), another program's save, or a file
// another program still holds open to write.
enum class TOnDisk { AsShown, Moved, Writing };
using TLookAtWorld = std::function<TOnDisk(const std::string& file)>;

// How the placing went: what the looks found, and where another program's
// world found at the temporary name went (KeptAs, a free name beside the
// target) or stayed (LeftAs, the temporary name, when no name could be had).
struct TPlacing {
  TOnDisk OnDisk = TOnDisk::AsShown;
  std::string KeptAs, LeftAs;
};

// Puts temp in target's place unless look finds there another world than
// the one the save was merged with. The two files are exchanged where the
// file system can, and the file swapped out is looked at again, which
// closes the gap between the first look and the rename: when another
// program saved in between, its file is put back in place (false, and
// OnDisk says Moved). A third program's save found then is kept beside the
// target, never removed. Whatever is not a file at target meets a plain
// rename.
bool PlaceWorldUnlessMoved(const std::string& temp, const std::string& target, const TLookAtWorld& look,
                           TPlacing& placing);
