// InstanceSet: the mesh renderers the renderer draws, kept as one list for a single instanced draw, with
// the hidden-cube culling. Every active, enabled MeshRenderer is listed (it adds and removes itself).
//
// Culling: unit cubes of the built-in "Cube" mesh that sit on the half-unit lattice of their arrangement
// (the object right below their scene root, so turning the arrangement moves nothing on it) and are
// turned by whole quarter turns hide the faces they press against: a face with a lattice neighbour on
// its side is not drawn, and a cube with neighbours on all six sides is not drawn at all. A cube off the
// lattice (sliding, tweening, turned at an angle) hides nothing and draws every face.
//
// Collect brings this up to date each frame at a cost that follows what changed: each renderer watches
// the transforms from its object up to its arrangement (TransformChanges), and only renderers whose
// watched transforms changed are measured again; of those, only the ones whose place in the arrangement
// changed, the ones that came or went, and the lattice neighbours of their old and new cells, have their
// hidden faces worked out again. The matrix from a renderer to its arrangement
// is kept too, so a frame's model matrices cost one product each: the arrangement's, once, times it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/unordered/unordered_flat_map.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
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
    glm::vec3 Marker{0.0f};         // in the mesh's own axes
    std::uint32_t HiddenFaces = 0;  // faces lying against a neighbour
};

class InstanceSet : public RuntimeService {
  public:
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    /// Room for `more` renderers beyond those listed, ahead of a batch that adds them one by one (a
    /// level's cubes): the list then holds no spare half that its growth would leave.
    void Reserve(std::size_t more);

    /// Updates the culling and returns this frame's instances to draw, in listing order. When nothing
    /// changed since the last call (no renderer came, went, moved, was hidden or shown, or told of a new
    /// look, and no arrangement turned) it returns the same list without visiting a renderer.
    const std::vector<DrawInstance>& Collect();
    /// Counts the lists Collect made anew: the same number means the same instances, in the same order,
    /// except those listed in Patched.
    std::uint64_t Version() const { return _version; }
    /// The places in the list whose instance the last Collect changed (moved, rescaled, hidden faces,
    /// look) while the list kept its members; empty after a Collect that made the list anew.
    const std::vector<std::uint32_t>& Patched() const { return _patched; }
    /// A renderer's material, its colour or its marker changed: its instance is made again.
    void Refresh(const MeshRenderer& renderer);

    std::size_t Count() const { return _entries.size(); }
    /// Faces of `renderer` hidden by neighbours as of the last Collect (ALL_FACES: not drawn).
    std::uint8_t HiddenFaces(const MeshRenderer& renderer) const;
    /// How many renderers had their hidden faces worked out again in the last Collect.
    std::size_t LastRecomputed() const { return _lastRecomputed; }
    /// How many renderers were measured again in the last Collect.
    std::size_t LastMeasured() const { return _lastMeasured; }
    /// Renderers waiting for the next Collect, to be recomputed or measured (for the tests of its bound).
    std::size_t Pending() const { return _queued.size() + _dirty.size(); }

    /// Takes the frame's transform changes, so they never pile up while nothing draws.
    void UpdateStep() override { TakeChanges(); }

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
        glm::vec3 Scale{1.0f};    // the product of the scales up to the arrangement
        glm::mat4 InFrame{1.0f};  // renderer to arrangement
        bool Seen = false;        // Position/Rotation hold a measurement
        bool InLattice = false;   // holds the cell `Cell`
        bool Waiting = false;     // aligned on `Cell`, which another renderer holds
        CellKey Cell{nullptr, 0, 0, 0};
        std::uint8_t GridToLocal[6]{};  // lattice side -> the mesh's own face
        bool Aligned = false;
        std::uint8_t Hidden = 0;  // in the mesh's own faces
        bool Queued = false;
        bool Dirty = false;             // to be measured again
        bool Touched = false;           // its instance to be made again
        std::int32_t Slot = -1;         // its place in the list, -1 when it is not drawn
        std::vector<ObjectId> Watched;  // its object and the ones above it, below the arrangement
    };
    struct IdHash {
        std::size_t operator()(ObjectId id) const noexcept {
            return std::hash<std::uint64_t>{}((std::uint64_t{id.Generation} << 32) | id.Index);
        }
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
    /// Drops from `list` the renderers gone since they were put there, and repeats, once it outgrows
    /// the set: without a renderer to collect, a headless session would keep every one it ever had.
    void Compact(std::vector<MeshRenderer*>& list, bool Entry::*pending);
    void Recompute(Entry& entry);
    void MarkDirty(MeshRenderer* renderer);
    void TakeChanges();
    /// Room for every renderer listed to take a cell, be touched and be patched, so that no frame after
    /// the one that listed them allocates for it.
    void MakeRoom();
    /// Watches the transforms from the renderer's object up to `frame` (unless it does already).
    void Watch(Entry& entry, const GameObject* frame);
    void Unwatch(Entry& entry);

    std::vector<Entry> _entries;
    // Open-addressing maps, sized as renderers are added: a cube taking or leaving its cell in play
    // allocates nothing (a node-based map would make a node for each).
    boost::unordered_flat_map<const MeshRenderer*, std::size_t> _index;
    boost::unordered_flat_map<CellKey, MeshRenderer*, CellHash> _cells;
    // Renderers aligned on a held cell, in arrival order: the first takes the cell when it is vacated.
    boost::unordered_flat_map<CellKey, std::vector<MeshRenderer*>, CellHash> _waiting;
    std::vector<MeshRenderer*> _queued;
    std::vector<MeshRenderer*> _dirty;
    boost::unordered_flat_map<ObjectId, std::vector<MeshRenderer*>, IdHash> _watchers;
    std::size_t _lastMeasured = 0;
    /// Moves an entry to another arrangement, keeping the count of renderers in each.
    static std::uint64_t NextVersion();
    void SetFrame(Entry& entry, const GameObject* frame);
    void Touch(Entry& entry);
    DrawInstance InstanceOf(const Entry& entry);
    void ReleaseFrame(const Entry& entry);

    std::vector<DrawInstance> _instances;
    // The arrangements the entries sit in, with their world matrices as of the last Collect and how many
    // entries each holds: a turned arrangement moves all of its instances.
    struct FrameUse {
        const GameObject* Frame;
        glm::mat4 Matrix;
        std::size_t Users;
    };
    std::vector<FrameUse> _frames;
    bool _changed = true;  // the list is to be made anew
    std::vector<MeshRenderer*> _touched;
    std::vector<std::uint32_t> _patched;
    std::uint64_t _version = 0;
    std::size_t _lastRecomputed = 0;
};

}  // namespace Engine
