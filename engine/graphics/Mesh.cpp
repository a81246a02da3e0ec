// Mesh: vertex arrays, sub-meshes and bounds.
#include "engine/graphics/Mesh.h"

#include <string>

#include "runtime/Errors.h"

namespace engine {

// ---- Construction --------------------------------------------------------------------------

Mesh::Mesh() : Mesh(std::string("Mesh")) {}

// Starts with one empty sub-mesh, so sub-mesh 0 can be filled at once; SetSubMeshCount and Clear
// also never go below one.
Mesh::Mesh(const std::string& name) : Object(name), subMeshes(1) {}

// The bounds are copied along with the arrays, so nothing is recomputed.
Mesh::Mesh(const Mesh& other)
    : Object(other), vertices(other.vertices), normals(other.normals), uv(other.uv), colors(other.colors),
      subMeshes(other.subMeshes), bounds(other.bounds) {}

// A mesh owns only its arrays.
void Mesh::DestroyNow() {
    MarkDead();
    Clear(false);
}

// ---- Clearing ------------------------------------------------------------------------------

// Sizes drop to zero; vectors keep their memory for the next fill.
void Mesh::Clear(bool keepVertexLayout) {
    (void)keepVertexLayout;
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    // Emptying each list before the resize matters: sub-mesh 0 survives the resize and would
    // otherwise keep its old triangles.
    for (auto& indices : subMeshes) indices.clear();
    subMeshes.resize(1);
    bounds = Bounds();
}

// ---- Vertices ------------------------------------------------------------------------------

void Mesh::SetVertices(const std::vector<Vector3>& values) { SetVertices(values.data(), static_cast<int>(values.size())); }

// assign reuses the capacity when it is large enough.
void Mesh::SetVertices(const Vector3* values, int count) {
    // A null pointer is accepted with a count of zero, since an empty vector's data() may be null.
    if (count < 0 || (count > 0 && values == nullptr)) throw runtime::ArgumentError("SetVertices: bad vertex array");
    vertices.assign(values, values + count);
    RecalculateBounds();
}

// ---- Triangles -----------------------------------------------------------------------------

void Mesh::SetSubMeshCount(int count) { subMeshes.resize(static_cast<std::size_t>(count < 1 ? 1 : count)); }

// Checked before anything changes.
void Mesh::SetTriangles(const std::vector<int>& indices, int subMesh) {
    if (subMesh < 0 || subMesh >= SubMeshCount()) throw runtime::IndexOutOfRangeError("SetTriangles: no sub-mesh " + std::to_string(subMesh));
    if (indices.size() % 3 != 0) throw runtime::ArgumentError("SetTriangles: the index count must be a multiple of 3");
    // Indices are checked against the current vertex count, so vertices must be set before
    // triangles.
    for (int index : indices)
        if (index < 0 || index >= VertexCount())
            throw runtime::ArgumentError("SetTriangles: index " + std::to_string(index) + " is not a vertex (" +
                                         std::to_string(VertexCount()) + " vertices)");
    subMeshes[static_cast<std::size_t>(subMesh)].assign(indices.begin(), indices.end());
}

// The reference points into the mesh: SetTriangles and Clear change what it shows, and changing
// the number of sub-meshes can leave it dangling.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) throw runtime::IndexOutOfRangeError("GetTriangles: no sub-mesh " + std::to_string(subMesh));
    return subMeshes[static_cast<std::size_t>(subMesh)];
}

// Joins the lists in sub-mesh order into a new vector; where one sub-mesh ends and the next begins
// is lost.
std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    for (const auto& indices : subMeshes) all.insert(all.end(), indices.begin(), indices.end());
    return all;
}

// ---- Derived data --------------------------------------------------------------------------

// An empty mesh has empty bounds at the origin.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box: x values 5 and
    // 7 give 5..7, not 0..7.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& p : vertices) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    bounds.SetMinMax(lo, hi);
}

// Sums face normals (their length is twice the face area) at each corner, then normalises.
void Mesh::RecalculateNormals() {
    // The corners are summed into this array, so it must start at zero with one entry per vertex.
    normals.assign(vertices.size(), Vector3());
    for (const auto& indices : subMeshes) {
        // Written as i + 2 < size because size - 2 would wrap around on an empty list.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 a = vertices[static_cast<std::size_t>(indices[i])];
            const Vector3 b = vertices[static_cast<std::size_t>(indices[i + 1])];
            const Vector3 c = vertices[static_cast<std::size_t>(indices[i + 2])];
            // Corner order decides the side faced: the first triangle of a 1 x 1 SetQuad has edges
            // (0, 1, 0) and (1, 1, 0), giving (0, 0, -1). Left unnormalised, larger triangles
            // weigh more.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) normals[static_cast<std::size_t>(indices[i + k])] += n;
        }
    }
    for (Vector3& n : normals) n = n.Normalized();
}

// ---- Shapes --------------------------------------------------------------------------------

// Corners bottom-left, top-left, top-right, bottom-right; triangles clockwise seen from -z.
void Mesh::SetQuad(float width, float height) {
    // Also drops vertex colours, so set them after this call.
    Clear();
    const float hx = width * 0.5f, hy = height * 0.5f;
    // Must come before SetTriangles, which checks 0..3 against these four corners.
    SetVertices(std::vector<Vector3>{{-hx, -hy, 0.0f}, {-hx, hy, 0.0f}, {hx, hy, 0.0f}, {hx, -hy, 0.0f}});
    SetUv({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    SetNormals({{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}});
    SetTriangles({0, 1, 2, 0, 2, 3});
}

}  // namespace engine
