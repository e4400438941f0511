#pragma once
// Textures of the selection and models from the resource library.
namespace glimra::editing {

void SetTexture(int Item, int Tiling);
void RemoveTexture();
void ImportModel(int Item);

}  // namespace glimra::editing
