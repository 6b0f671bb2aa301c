// InstanceSet: the mesh renderers the renderer draws, kept as one list for a single instanced draw, with
// the hidden-cube culling. Every active, enabled MeshRenderer is listed (it adds and removes itself).
//
// Culling: unit cubes of the built-in "Cube" mesh that sit on the half-unit lattice of their arrangement
// (the object right below their scene root, so turning the arrangement moves nothing on it) and are
// turned by whole quarter turns hide the faces they press against: a face with a lattice neighbour on
// its side is not drawn, and a cube with neighbours on all six sides is not drawn at all. A cube off the
// lattice (sliding, tweening, turned at an angle) hides nothing and draws every face.
//
// Collect brings this up to date each frame. It compares each renderer's place in its arrangement with
// the last one seen; only renderers that moved, came or went, and the lattice neighbours of their old
// and new cells, have their hidden faces worked out again. The matrix from a renderer to its arrangement
// is kept too, so a frame's model matrices cost one product each: the arrangement's, once, times it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/RuntimeService.h"

namespace Engine {

class GameObject;
class MeshRenderer;

/// Faces of the cube mesh, in its own axes: bit i of a face mask is face i.
enum CubeFace : std::uint8_t { FacePosX, FaceNegX, FacePosY, FaceNegY, FacePosZ, FaceNegZ };
inline constexpr std::uint8_t ALL_FACES = 0x3F;

struct DrawInstance {
    glm::mat4 Model{1.0f};
    glm::vec4 Color{1.0f};
    glm::vec3 Marker{0.0f};       // in the mesh's own axes
    std::uint32_t HiddenFaces = 0;  // faces lying against a neighbour
};

class InstanceSet : public RuntimeService {
public:
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);

    /// Updates the culling and returns this frame's instances to draw, in listing order.
    const std::vector<DrawInstance>& Collect();

    std::size_t Count() const { return _entries.size(); }
    /// Faces of `renderer` hidden by neighbours as of the last Collect (ALL_FACES: not drawn).
    std::uint8_t HiddenFaces(const MeshRenderer& renderer) const;
    /// How many renderers had their hidden faces worked out again in the last Collect.
    std::size_t LastRecomputed() const { return _lastRecomputed; }

private:
    struct CellKey {
        const GameObject* Frame;
        int X, Y, Z;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const CellKey& k) const noexcept;
    };
    struct Entry {
        MeshRenderer* Renderer = nullptr;
        const GameObject* Frame = nullptr;
        glm::vec3 Position{0.0f};  // in the arrangement
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Scale{1.0f};      // the product of the scales up to the arrangement
        glm::mat4 InFrame{1.0f};    // renderer to arrangement
        bool Seen = false;      // Position/Rotation hold a measurement
        bool InLattice = false;  // holds the cell `Cell`
        CellKey Cell{nullptr, 0, 0, 0};
        std::uint8_t GridToLocal[6]{};  // lattice side -> the mesh's own face
        bool Aligned = false;
        std::uint8_t Hidden = 0;  // in the mesh's own faces
        bool Queued = false;
    };

    struct Measurement {
        const GameObject* Frame = nullptr;
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Scale{1.0f};
    };
    static Measurement Measure(const MeshRenderer& renderer);
    static glm::mat4 InFrameMatrix(const MeshRenderer& renderer, const GameObject* frame);
    const glm::mat4& FrameMatrix(const GameObject* frame);
    void Place(Entry& entry);
    void Vacate(Entry& entry);
    void QueueNeighbours(const CellKey& cell);
    void Queue(MeshRenderer* renderer);
    void Recompute(Entry& entry);

    std::vector<Entry> _entries;
    std::unordered_map<const MeshRenderer*, std::size_t> _index;
    std::unordered_map<CellKey, MeshRenderer*, CellHash> _cells;
    std::vector<MeshRenderer*> _queued;
    std::vector<DrawInstance> _instances;
    std::vector<std::pair<const GameObject*, glm::mat4>> _frameMatrices;  // this Collect's
    std::size_t _lastRecomputed = 0;
};

}  // namespace Engine
