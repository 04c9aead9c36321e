// The benchmark's reports: the rows of the frame table and what is printed
// under it, the checksums of frames, and the walks in children of their own.
#pragma once
#include <string>
#include <vector>

#include "bench/framebench.h"
#include "bench/options.h"

// The bare frame B, the floor frame F and the flat floor, 200 of each
// interleaved.
void YardstickRows();
// Every place and view distance the options leave in, all headings; with
// --csv each heading's figures into that file.
void MainViewRows(const TOptions& o);
void WorldSweepRow(const TOptions& o);
void MapViewRows(const TOptions& o);
// The notes the rows above left, under the table.
void PrintNotes();
void StartUpRows(const std::vector<TStage>& stages, const std::vector<TFloorRun>& floors);
void MemoryRows(const TOptions& o, long floorKb);
// Frames at one place and heading ("x,z,heading"), for a profiler.
void FramesAt(const std::string& at, int frames);

// Checksums of the map view at every zoom from each bench place and of the
// main view over the world, one line a frame: two builds that draw the same
// pixels write the same file.
void WriteDigests(const std::string& file, float holdClockMs);

// The walks, each in a child of its own (see WalkChild), with a shader
// cache first empty and then warm.
void WalkRows(const TOptions& o);
// The child's side of a walk, after its timed start-up.
void WalkChild(const TOptions& o, const std::vector<TStage>& stages);
