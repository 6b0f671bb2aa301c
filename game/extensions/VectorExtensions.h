// VectorExtensions: a 3D vector with one coordinate set or moved. The SetNew/AddNew forms return a new
// vector and leave the argument alone; SetX ... AddZ change the caller's vector in place (a copy would be
// changed to no effect).
#pragma once

#include <glm/vec3.hpp>

namespace Zorel {

class VectorExtensions {
  public:
    static glm::vec3 SetNewX(glm::vec3 vector, float x) { return {x, vector.y, vector.z}; }
    static glm::vec3 SetNewY(glm::vec3 vector, float y) { return {vector.x, y, vector.z}; }
    static glm::vec3 AddNewX(glm::vec3 vector, float x) { return {vector.x + x, vector.y, vector.z}; }
    static glm::vec3 AddNewY(glm::vec3 vector, float y) { return {vector.x, vector.y + y, vector.z}; }
    static glm::vec3 AddNewZ(glm::vec3 vector, float z) { return {vector.x, vector.y, vector.z + z}; }

    static void SetX(glm::vec3& vector, float value) { vector.x = value; }
    static void SetY(glm::vec3& vector, float value) { vector.y = value; }
    static void SetZ(glm::vec3& vector, float value) { vector.z = value; }
    static void AddX(glm::vec3& vector, float value) { vector.x += value; }
    static void AddY(glm::vec3& vector, float value) { vector.y += value; }
    static void AddZ(glm::vec3& vector, float value) { vector.z += value; }
};

}  // namespace Zorel
