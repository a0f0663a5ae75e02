/*
 * Collects a mesh as two growing lists, in which triangles name their corners by position in the
 * vertex list. AddQuad is built from AddVert and AddTriangle, and Clear empties both lists
 * together, since indices mean nothing without their vertices.
 */
#pragma once

#include <vector>

#include "platform/engine/Color32.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

struct UIVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv0;
};

// The mesh a UI graphic builds: vertices and the triangles over them.
class VertexHelper final {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    int CurrentVertCount() const { return static_cast<int>(m_vertices.size()); }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0) {
        m_vertices.push_back({position, color, uv0});
    }
    // Stores the indices as given, with no check against the vertices present.
    void AddTriangle(int a, int b, int c) { m_indices.insert(m_indices.end(), {a, b, c}); }
    // Corners from the lower left, clockwise, over two triangles.
    void AddQuad(Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax) {
        // Taken before the corners are added, so the quad refers to its own vertices: with 4
        // already present, it adds 4 to 7 and the triangles (4, 5, 6) and (6, 7, 4).
        const int n = CurrentVertCount();
        AddVert({posMin.x, posMin.y, 0}, color, {uvMin.x, uvMin.y});
        AddVert({posMin.x, posMax.y, 0}, color, {uvMin.x, uvMax.y});
        AddVert({posMax.x, posMax.y, 0}, color, {uvMax.x, uvMax.y});
        AddVert({posMax.x, posMin.y, 0}, color, {uvMax.x, uvMin.y});
        AddTriangle(n, n + 1, n + 2);
        AddTriangle(n + 2, n + 3, n);
    }

    const std::vector<UIVertex>& Vertices() const { return m_vertices; }
    // Three per triangle.
    const std::vector<int>& Indices() const { return m_indices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

TAVRIX_NATIVE_TYPE(UIVertex, "Engine.UIVertex");
TAVRIX_NATIVE_CLASS(VertexHelper, "Engine.VertexHelper");

}  // namespace Engine
