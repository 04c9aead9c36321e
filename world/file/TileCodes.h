// Every tile code's meaning in one place: what it shows, its name, whether
// the hero may enter it. The game draws and walks by this table, the data
// generator paints the world and the atlas with its names, and vornamap
// names and checks codes with it. Header only, so the generator needs no GL.
#pragma once
#include <array>
#include <cstdint>

// What a code's tile list draws.
enum class TTileShape : uint8_t {
  None,         // codes 112 to 255: no tile
  BrownMound,   // brown ground under an orange-tinted dome
  GreenMound,   // brown ground under a green dome
  SnowMound,    // white ground under a light-grey dome
  Ground,       // brown ground, white ground or sand
  Flat,         // the atlas picture laid on the ground
  Rocks,
  Water,
  Tree,
  Bridge,
  Block,        // a unit cube wearing the atlas picture
};

struct TTileCode {
  const char* Name;
  TTileShape Shape;
  bool Passable;  // the hero may enter it
};

const int TileCodeCount = 112;  // codes 0 to 111 have a tile

namespace codes {

constexpr uint8_t BrownGround = 5, WhiteGround = 36, Sand = 48;
constexpr uint8_t DirtPath = 6, StoneRoad = 7, RedFlowers = 41, BlueFlowers = 67;
constexpr uint8_t BrownRocks = 8, GreenRocks = 71;
constexpr uint8_t GreenTree = 49, OrangeTree = 50, WhiteTree = 95;
constexpr uint8_t BridgeAcross = 68;  // walked left to right on the map
constexpr uint8_t BridgeUpDown = 87;  // walked bottom to top on the map
constexpr uint8_t HeroDown = 103, HeroUp = 105, HeroLeft = 107, HeroRight = 109;
constexpr uint8_t MonsterMark = 111;

constexpr std::array<uint8_t, 6> BrownMounds{0, 1, 2, 3, 4, 70};
constexpr std::array<uint8_t, 6> GreenMounds{61, 62, 63, 64, 65, 66};
constexpr std::array<uint8_t, 6> SnowMounds{35, 37, 38, 39, 69, 94};

// Water by the land around it: index bit 1 land above (north), 2 right,
// 4 below, 8 left, so the map view draws the banks.
constexpr std::array<uint8_t, 16> WaterByBanks{9, 10, 11, 12, 13, 14, 15, 52,
                                               53, 54, 55, 75, 76, 77, 78, 79};
// Open water with something in it: waves, lilies, reeds, stones, a boat.
constexpr std::array<uint8_t, 11> WaterDecor{80, 81, 82, 83, 84, 85, 86, 88, 89, 90, 101};

// Blocks by what they picture.
constexpr uint8_t GreyWall = 16, MossWall = 17, BrickWall = 18, Battlement = 19;
constexpr uint8_t HouseRed = 20, HouseBlue = 21, HouseThatch = 22, HouseGreen = 23;
constexpr uint8_t Tower = 24, Crate = 25, Barrel = 26, BigCrate = 27;
constexpr uint8_t KnightStatue = 28, Obelisk = 29, Fountain = 30, Well = 31;
constexpr uint8_t Hedge = 32, MarketStall = 33, Palisade = 34, IceBlock = 40;
constexpr uint8_t HouseSnow = 42, SnowWall = 43, Chest = 44, HayBale = 45;
constexpr uint8_t Signpost = 46, Gate = 47, Shrine = 51, Pillar = 56;
constexpr uint8_t Lantern = 57, Ruin = 58, Gravestone = 59, Forge = 60;
constexpr uint8_t LogPile = 72, Cart = 73, WindowWall = 74, Tent = 91;
constexpr uint8_t Chapel = 92, Mill = 93, IceStatue = 96, Snowman = 97;
constexpr uint8_t LogCabin = 98, DoorBlock = 99, Shop = 100, Urn = 102;
constexpr uint8_t Stump = 104, Lamp = 106, Planter = 108, Cage = 110;

}  // namespace codes

namespace tiletable {
using S = TTileShape;
constexpr TTileCode Open(const char* name, S shape) { return {name, shape, true}; }
constexpr TTileCode Closed(const char* name, S shape) { return {name, shape, false}; }
constexpr TTileCode Block(const char* name) { return {name, S::Block, false}; }
constexpr TTileCode Water(const char* name) { return {name, S::Water, false}; }
}  // namespace tiletable

// Indexed by code, 0 to 111.
inline constexpr std::array<TTileCode, TileCodeCount> TileCodes = [] {
  using namespace tiletable;
  return std::array<TTileCode, TileCodeCount>{{
      Closed("brown mound 1", S::BrownMound),      // 0
      Closed("brown mound 2", S::BrownMound),      // 1
      Closed("brown mound 3", S::BrownMound),      // 2
      Closed("brown mound 4", S::BrownMound),      // 3
      Closed("brown mound 5", S::BrownMound),      // 4
      Open("brown ground", S::Ground),             // 5
      Open("dirt path", S::Flat),                  // 6
      Open("stone road", S::Flat),                 // 7
      Closed("brown rocks", S::Rocks),             // 8
      Water("open water"),                         // 9
      Water("water, bank north"),                  // 10
      Water("water, bank east"),                   // 11
      Water("water, banks north east"),            // 12
      Water("water, bank south"),                  // 13
      Water("water, banks north south"),           // 14
      Water("water, banks east south"),            // 15
      Block("grey wall"),                          // 16
      Block("mossy wall"),                         // 17
      Block("brick wall"),                         // 18
      Block("battlement"),                         // 19
      Block("red house"),                          // 20
      Block("blue house"),                         // 21
      Block("thatched house"),                     // 22
      Block("green house"),                        // 23
      Block("tower"),                              // 24
      Block("crate"),                              // 25
      Block("barrel"),                             // 26
      Block("big crate"),                          // 27
      Block("knight statue"),                      // 28
      Block("obelisk"),                            // 29
      Block("fountain"),                           // 30
      Block("well"),                               // 31
      Block("hedge"),                              // 32
      Block("market stall"),                       // 33
      Block("palisade"),                           // 34
      Closed("snow mound 1", S::SnowMound),        // 35
      Open("white ground", S::Ground),             // 36
      Closed("snow mound 2", S::SnowMound),        // 37
      Closed("snow mound 3", S::SnowMound),        // 38
      Closed("snow mound 4", S::SnowMound),        // 39
      Block("ice block"),                          // 40
      Open("red flowers", S::Flat),                // 41
      Block("snowy house"),                        // 42
      Block("snow wall"),                          // 43
      Block("chest"),                              // 44
      Block("hay bale"),                           // 45
      Block("signpost"),                           // 46
      Block("gate"),                               // 47
      Open("sand", S::Ground),                     // 48
      Closed("green tree", S::Tree),               // 49
      Closed("orange tree", S::Tree),              // 50
      Block("shrine"),                             // 51
      Water("water, banks north east south"),      // 52
      Water("water, bank west"),                   // 53
      Water("water, banks north west"),            // 54
      Water("water, banks east west"),             // 55
      Block("pillar"),                             // 56
      Block("lantern"),                            // 57
      Block("ruin"),                               // 58
      Block("gravestone"),                         // 59
      Block("forge"),                              // 60
      Closed("green mound 1", S::GreenMound),      // 61
      Closed("green mound 2", S::GreenMound),      // 62
      Closed("green mound 3", S::GreenMound),      // 63
      Closed("green mound 4", S::GreenMound),      // 64
      Closed("green mound 5", S::GreenMound),      // 65
      Closed("green mound 6", S::GreenMound),      // 66
      Open("blue flowers", S::Flat),               // 67
      Open("bridge across", S::Bridge),            // 68
      Closed("snow mound 5", S::SnowMound),        // 69
      Closed("brown mound 6", S::BrownMound),      // 70
      Closed("green rocks", S::Rocks),             // 71
      Block("log pile"),                           // 72
      Block("cart"),                               // 73
      Block("wall with window"),                   // 74
      Water("water, banks north east west"),       // 75
      Water("water, banks south west"),            // 76
      Water("water, banks north south west"),      // 77
      Water("water, banks east south west"),       // 78
      Water("pond"),                               // 79
      Water("still water"),                        // 80
      Water("choppy water"),                       // 81
      Water("water lilies"),                       // 82
      Water("reeds"),                              // 83
      Water("stones in water"),                    // 84
      Water("deep water"),                         // 85
      Water("fish"),                               // 86
      Open("bridge up-down", S::Bridge),           // 87
      Water("ripples"),                            // 88
      Water("deep waves"),                         // 89
      Water("whirlpool"),                          // 90
      Block("tent"),                               // 91
      Block("chapel"),                             // 92
      Block("mill"),                               // 93
      Closed("snow mound 6", S::SnowMound),        // 94
      Closed("white tree", S::Tree),               // 95
      Block("ice statue"),                         // 96
      Block("snowman"),                            // 97
      Block("log cabin"),                          // 98
      Block("door"),                               // 99
      Block("shop"),                               // 100
      Water("rowing boat"),                        // 101
      Block("urn"),                                // 102
      Block("hero marker, down"),                  // 103
      Block("stump"),                              // 104
      Block("hero marker, up"),                    // 105
      Block("lamp post"),                          // 106
      Block("hero marker, left"),                  // 107
      Block("planter"),                            // 108
      Block("hero marker, right"),                 // 109
      Block("cage"),                               // 110
      Block("monster marker"),                     // 111
  }};
}();

// Any byte a map holds; codes 112 to 255 show nothing and block.
inline const TTileCode& TileCode(int code) {
  static constexpr TTileCode NoTile{"no tile", TTileShape::None, false};
  return code >= 0 && code < TileCodeCount ? TileCodes[code] : NoTile;
}
inline const char* TileName(int code) { return TileCode(code).Name; }
inline bool IsPassableCode(int code) { return TileCode(code).Passable; }
inline bool IsWaterCode(int code) { return TileCode(code).Shape == TTileShape::Water; }
inline bool IsBlockCode(int code) { return TileCode(code).Shape == TTileShape::Block; }
inline bool IsMoundCode(int code) {
  const TTileShape s = TileCode(code).Shape;
  return s == TTileShape::BrownMound || s == TTileShape::GreenMound || s == TTileShape::SnowMound;
}

// The world's two fixed places: where the hero starts, facing growing z,
// and where the still monster stands.
const int HeroStartX = 116, HeroStartZ = 5, HeroStartDir = 90;
const int StillMonsterX = 133, StillMonsterZ = 42;

// The chasers start this many cells from the hero on each axis, drawn in
// even steps from the nearest to the farthest.
const int32_t ChaserStartFrom = -6;
const int32_t ChaserStartTo = 4;
