#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/FieldVisitor.h"

namespace engine {

/// Loads authored fields from a JSON object. Absent fields keep their code defaults; a field of
/// the wrong type throws DataFileException naming `file` and the field's path.
/// References are JSON integers (local ids) resolved through `resolve`; assets are path strings.
class JsonFieldReader final : public FieldVisitor {
public:
    using Resolve = std::function<Object*(int localId)>;
    JsonFieldReader(const nlohmann::json& fields, std::string file, std::string path, Resolve resolve);

    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, int& value) override;
    void Visit(const char* name, float& value) override;
    void Visit(const char* name, double& value) override;
    void Visit(const char* name, std::string& value) override;
    void Visit(const char* name, Vector2& value) override;
    void Visit(const char* name, Vector3& value) override;
    void Visit(const char* name, Vector4& value) override;
    void Visit(const char* name, Quaternion& value) override;
    void Visit(const char* name, Color& value) override;
    void VisitReference(const char* name, const std::function<Object*()>& get,
                        const std::function<bool(Object*)>& set) override;
    void VisitAsset(const char* name, const std::function<std::shared_ptr<Asset>()>& get,
                    const std::function<void(std::shared_ptr<Asset>)>& set,
                    const std::function<std::shared_ptr<Asset>(const std::string&)>& load) override;
    void VisitList(const char* name, std::size_t& count, const std::function<void(std::size_t)>& resize,
                   const std::function<void(std::size_t, FieldVisitor&)>& element) override;
    void VisitRecord(const char* name, const std::function<void(FieldVisitor&)>& fields) override;

private:
    const nlohmann::json* Find(const char* name) const;
    std::string PathOf(const char* name) const;
    [[noreturn]] void Fail(const char* name, const std::string& message) const;
    std::vector<float> Floats(const char* name, const nlohmann::json& value, std::size_t count) const;

    const nlohmann::json& _fields;
    std::string _file;
    std::string _path;
    Resolve _resolve;
};

} // namespace engine
