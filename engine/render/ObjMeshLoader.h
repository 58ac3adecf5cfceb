// Wavefront OBJ meshes (car bodies and other modelled parts). Each "usemtl" group becomes one
// sub-mesh, in order of first use, so it lines up with a renderer's material slots; the colours of
// the companion .mtl file give default materials. Bad input never throws: it is logged and the
// caller gets what could be read, or a unit box when nothing could.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ObjModel {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::string> materialNames;  // one per sub-mesh
    std::string materialLibrary;             // the "mtllib" file named by the model, if any
    int skippedLines = 0;                    // lines that could not be understood
};

class ObjMeshLoader {
public:
    static ObjModel Parse(std::string_view text, const std::string& name);
    // Loads an asset such as "meshes/car_body.obj" once and shares it afterwards.
    static std::shared_ptr<Mesh> Load(const std::string& assetPath);
    // One material per sub-mesh of the model, coloured from its .mtl file ("Kd"), white when the
    // library or an entry is missing.
    static std::vector<std::shared_ptr<Material>> LoadMaterials(const std::string& assetPath);
    static void ClearCache();
};

}  // namespace engine
