// The texture catalogue: every material the scene draws with, loaded once
// from the data file table.
#include "toolkit/DataFiles.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

void LoadTextures() {
  for (const TDataFile& entry : DataFiles) {
    if (!entry.Material) continue;
    TMaterialRec* material = new TMaterialRec();
    material->Name = entry.Material;
    for (int i = 0; i < 4; ++i) material->Diffuse[i] = 1.0f;
    for (int i = 0; i < 4; ++i) material->Specular[i] = material->Diffuse[i];
    material->FileName = entry.File;
    int32_t index = Materials->AddMaterial(material);
    // A full library keeps the record with its caller.
    if (index < 0) {
      delete material;
      continue;
    }
    Materials->LoadGLTexture(index, entry.Mipmaps);
  }
}
