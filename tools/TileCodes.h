// What each tile code means to the generator: the groups the map designer
// paints with and the atlas draws.
#pragma once
#include <array>
#include <cstdint>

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

// The codes the hero may walk on.
constexpr std::array<uint8_t, 9> Walkable{5, 6, 7, 36, 41, 48, 67, 68, 87};

bool IsWater(int code);
bool IsWalkable(int code);

}  // namespace codes
