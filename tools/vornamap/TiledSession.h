// Which Tiled map a save comes from and what it last agreed on with the
// file: to-tiled gives each map it writes a session of its own (a random
// mark and the world's resolved path, the map property 'vorna origin'), and
// from-tiled keeps, after each save, the world it wrote as that session's
// base in the player's cache, $XDG_CACHE_HOME/vorna/tiled-bases/ (else
// ~/.cache/vorna/tiled-bases/), one file per session and world file. So a
// second save from the same open map merges against what the first wrote,
// not against the world as it was opened.
#pragma once
#include <string>

// The property's value for a map to-tiled makes of fileName:
// MARK:RESOLVED-PATH, MARK 16 hexadecimal digits.
std::string NewOrigin(const std::string& fileName);

// fileName's folder resolved, links in its place followed: the same name for
// every way the world is named.
std::string ResolvedWorld(const std::string& fileName);

// A session read back from the property; Valid false when it does not parse.
struct TTiledSession {
  bool Valid = false;
  std::string Mark, World;
};
TTiledSession ParseOrigin(const std::string& value);

// The session's base for the world, as the base property's value (empty
// when the world last written was too large to carry). Found is false when
// no save of this session wrote this world yet; why says what is wrong with
// an entry that is there but cannot be used (then Found is true and the
// value empty).
struct TSessionBase {
  bool Found = false;
  std::string Value, Why;
};
TSessionBase LoadSessionBase(const TTiledSession& session, const std::string& world);

// Keeps value as the session's base for the world; "" or why not.
std::string KeepSessionBase(const TTiledSession& session, const std::string& world, const std::string& value);
