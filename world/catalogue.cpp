// The texture catalogue: every material the scene draws with, loaded once.
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

struct TCatalogueEntry {
  const char* Name;
  const char* FileName;
  uint32_t Mipmaps;
};

// "compass3" shares its picture with "compass2" but gets its own texture.
const TCatalogueEntry Catalogue[] = {
    {"sky1", "sky1.tga", 0},           {"heart1", "heart1.tga", 0},
    {"heart2", "heart2.tga", 0},       {"heart3", "heart3.tga", 0},
    {"sun", "sun.tga", 0},             {"compass1", "compass1.tga", 0},
    {"compass2", "compass2.tga", 0},   {"compass3", "compass2.tga", 0},
    {"compass4", "compass4.tga", 0},   {"lightmap1", "lightmap1.tga", 0},
    {"overworld", "world.tga", 1},     {"groundbrown", "groundbrown.tga", 0},
    {"groundwhite", "groundwhite.tga", 1}, {"groundshadow1", "groundshadow1.tga", 1},
    {"treebarkwhite", "treebarkwhite.tga", 1}, {"treewhite", "treewhite.tga", 1},
    {"greenrock1", "greenrock1.tga", 0}, {"brownrock1", "brownrock1.tga", 0},
    {"waterc", "waterc.tga", 0},       {"watert", "watert.tga", 0},
    {"watertr", "watertr.tga", 0},     {"bridgewoodlr", "bridgewoodlr.tga", 1},
    {"sand", "sand.tga", 1},
};

}  // namespace

void LoadTextures() {
  for (const TCatalogueEntry& entry : Catalogue) {
    TMaterialRec* material = new TMaterialRec();
    material->Name = entry.Name;
    for (int i = 0; i < 4; ++i) material->Diffuse[i] = 1.0f;
    for (int i = 0; i < 4; ++i) material->Specular[i] = material->Diffuse[i];
    material->FileName = entry.FileName;
    int32_t index = Materials->AddMaterial(material);
    // A full library keeps the record with its caller.
    if (index < 0) {
      delete material;
      continue;
    }
    Materials->LoadGLTexture(index, entry.Mipmaps);
  }
}
