// Mesh: vertex arrays (positions, normals, texture coordinates, colours) and the triangle
// index lists of its sub-meshes, with bounds.
//
// Arrays keep their capacity: Clear followed by SetVertices of no more points than before
// allocates nothing, which the particle emitter relies on when it replaces its shape every
// frame. Setting vertices recalculates the bounds. Optional arrays (normals, uv, colours) are
// used only when they have one entry per vertex.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh : public Object {
public:
    Mesh();
    explicit Mesh(const std::string& name);
    Mesh(const Mesh& other);                                   // a copy with its own identity

    // ---- Clearing --------------------------------------------------------------------------

    // Empties every array and sub-mesh (capacity kept).
    void Clear(bool keepVertexLayout = true);

    // ---- Vertices --------------------------------------------------------------------------

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    const std::vector<Vector3>& Vertices() const { return vertices; }
    void SetVertices(const std::vector<Vector3>& values);      // recalculates the bounds
    void SetVertices(const Vector3* values, int count);        // the same from an array
    const std::vector<Vector3>& Normals() const { return normals; }
    void SetNormals(const std::vector<Vector3>& values) { normals.assign(values.begin(), values.end()); }
    const std::vector<Vector2>& Uv() const { return uv; }
    void SetUv(const std::vector<Vector2>& values) { uv.assign(values.begin(), values.end()); }
    const std::vector<Color>& Colors() const { return colors; }
    void SetColors(const std::vector<Color>& values) { colors.assign(values.begin(), values.end()); }

    // ---- Triangles -------------------------------------------------------------------------

    int SubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    void SetSubMeshCount(int count);                           // at least 1
    // Indices of sub-mesh `subMesh` (three per triangle); ArgumentError when an index is not a
    // vertex or the count is not a multiple of three; IndexOutOfRangeError for a bad sub-mesh.
    void SetTriangles(const std::vector<int>& indices, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    std::vector<int> Triangles() const;                        // every sub-mesh's indices in order

    // ---- Derived data ----------------------------------------------------------------------

    const Bounds& GetBounds() const { return bounds; }        // box around the vertices
    void RecalculateBounds();
    void RecalculateNormals();                                 // area-weighted face normals

    // ---- Shapes ----------------------------------------------------------------------------

    // Replaces the contents with a width x height quad in the x-y plane, centred on the origin,
    // facing -z (its front is seen from a camera looking along +z), uv 0..1.
    void SetQuad(float width, float height);

protected:
    void DestroyNow() override;

private:
    std::vector<Vector3> vertices;            // positions
    std::vector<Vector3> normals;             // optional
    std::vector<Vector2> uv;                  // optional
    std::vector<Color> colors;                // optional
    std::vector<std::vector<int>> subMeshes;  // index lists, at least one
    Bounds bounds;                            // around the vertices
};

}  // namespace engine
