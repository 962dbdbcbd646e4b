#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/FieldVisitor.h"

namespace engine {

/// Writes authored fields into a JSON object in the form JsonFieldReader reads: numbers, arrays
/// for vectors, quaternions as [x, y, z, w], colours as [r, g, b, a], references as local ids
/// (null for none or for a target `idOf` does not know), assets by asset path (null for none or an
/// asset made in code). Serves dumps and the scene-file writer.
class JsonFieldWriter final : public FieldVisitor {
public:
    /// The local id of a referenced object or component, 0 when it has none.
    using IdOf = std::function<int(const Object*)>;
    /// Writes into `out` (made an object when it is null); `idOf` may be empty (references dump as null).
    JsonFieldWriter(nlohmann::json& out, IdOf idOf);

    void Visit(const char* name, bool& value) override { Put(name, value); }
    void Visit(const char* name, int& value) override { Put(name, value); }
    void Visit(const char* name, float& value) override { Put(name, value); }
    void Visit(const char* name, double& value) override { Put(name, value); }
    void Visit(const char* name, std::string& value) override { Put(name, value); }
    void Visit(const char* name, Vector2& value) override { Put(name, {value.x, value.y}); }
    void Visit(const char* name, Vector3& value) override { Put(name, {value.x, value.y, value.z}); }
    void Visit(const char* name, Vector4& value) override { Put(name, {value.x, value.y, value.z, value.w}); }
    void Visit(const char* name, Quaternion& value) override { Put(name, {value.x, value.y, value.z, value.w}); }
    void Visit(const char* name, Color& value) override { Put(name, {value.r, value.g, value.b, value.a}); }
    void VisitReference(const char* name, const std::function<Object*()>& get,
                        const std::function<bool(Object*)>& set) override;
    void VisitAsset(const char* name, const std::function<std::shared_ptr<Asset>()>& get,
                    const std::function<void(std::shared_ptr<Asset>)>& set,
                    const std::function<std::shared_ptr<Asset>(const std::string&)>& load) override;
    void VisitList(const char* name, std::size_t& count, const std::function<void(std::size_t)>& resize,
                   const std::function<void(std::size_t, FieldVisitor&)>& element) override;
    void VisitRecord(const char* name, const std::function<void(FieldVisitor&)>& fields) override;

private:
    void Put(const char* name, nlohmann::json value);

    nlohmann::json& _out;
    IdOf _idOf;
};

} // namespace engine
