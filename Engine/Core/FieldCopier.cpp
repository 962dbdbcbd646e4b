/*
 * Copies fields between components by walking the same VisitFields twice with different visitors.
 * The capturing visitor flattens the source's fields into one sequence of typed values, and the
 * applying visitor reads that sequence back from the front. Field names are ignored: position and
 * type alone pair a value with its field, so source and target must visit their fields in the same
 * order. Capture has to come before Apply.
 */
#include "Engine/Core/FieldCopier.h"

#include "Engine/Core/Component.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {
namespace {

class CaptureVisitor final : public FieldVisitor {
public:
    explicit CaptureVisitor(std::vector<FieldCopier::Value>& values) : _values(values) {}
    void Visit(const char*, bool& v) override { _values.emplace_back(v); }
    void Visit(const char*, int& v) override { _values.emplace_back(v); }
    void Visit(const char*, float& v) override { _values.emplace_back(v); }
    void Visit(const char*, double& v) override { _values.emplace_back(v); }
    void Visit(const char*, std::string& v) override { _values.emplace_back(v); }
    void Visit(const char*, Vector2& v) override { _values.emplace_back(v); }
    void Visit(const char*, Vector3& v) override { _values.emplace_back(v); }
    void Visit(const char*, Vector4& v) override { _values.emplace_back(v); }
    void Visit(const char*, Quaternion& v) override { _values.emplace_back(v); }
    void Visit(const char*, Color& v) override { _values.emplace_back(v); }
    void VisitReference(const char*, const std::function<Object*()>& get, const std::function<bool(Object*)>&) override {
        // Stored as a raw pointer, which does not keep the object alive, so it has to stay valid
        // until Apply has used it.
        _values.emplace_back(get());
    }
    void VisitAsset(const char*, const std::function<std::shared_ptr<Asset>()>& get,
                    const std::function<void(std::shared_ptr<Asset>)>&,
                    const std::function<std::shared_ptr<Asset>(const std::string&)>&) override {
        // The stored shared_ptr keeps the asset alive until the next Capture or the end of the
        // copier.
        _values.emplace_back(get());
    }
    void VisitList(const char*, std::size_t& count, const std::function<void(std::size_t)>&,
                   const std::function<void(std::size_t, FieldVisitor&)>& element) override {
        // The count goes in ahead of the elements, because Apply needs it to size its list. A list
        // of the ints 7 and 9 is recorded as 2, 7, 9.
        _values.emplace_back(count);
        for (std::size_t i = 0; i < count; ++i) element(i, *this);
    }
    // A record adds no marker of its own; its fields join the sequence in place.
    void VisitRecord(const char*, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }

private:
    std::vector<FieldCopier::Value>& _values;
};

class ApplyVisitor final : public FieldVisitor {
public:
    ApplyVisitor(const std::vector<FieldCopier::Value>& values, const FieldCopier::Remap& remap)
        : _values(values), _remap(remap) {}
    void Visit(const char*, bool& v) override { v = Next<bool>(); }
    void Visit(const char*, int& v) override { v = Next<int>(); }
    void Visit(const char*, float& v) override { v = Next<float>(); }
    void Visit(const char*, double& v) override { v = Next<double>(); }
    void Visit(const char*, std::string& v) override { v = Next<std::string>(); }
    void Visit(const char*, Vector2& v) override { v = Next<Vector2>(); }
    void Visit(const char*, Vector3& v) override { v = Next<Vector3>(); }
    void Visit(const char*, Vector4& v) override { v = Next<Vector4>(); }
    void Visit(const char*, Quaternion& v) override { v = Next<Quaternion>(); }
    void Visit(const char*, Color& v) override { v = Next<Color>(); }
    void VisitReference(const char*, const std::function<Object*()>&, const std::function<bool(Object*)>& set) override {
        // Null skips the remap, and with an empty remap the original pointer is stored unchanged.
        Object* original = Next<Object*>();
        set(original && _remap ? _remap(original) : original);
    }
    void VisitAsset(const char*, const std::function<std::shared_ptr<Asset>()>&,
                    const std::function<void(std::shared_ptr<Asset>)>& set,
                    const std::function<std::shared_ptr<Asset>(const std::string&)>&) override {
        set(Next<std::shared_ptr<Asset>>());
    }
    void VisitList(const char*, std::size_t& count, const std::function<void(std::size_t)>& resize,
                   const std::function<void(std::size_t, FieldVisitor&)>& element) override {
        // Resizing must precede the loop, since element(i) refers to an existing slot of the
        // target list. Existing elements beyond the recorded count are dropped.
        count = Next<std::size_t>();
        resize(count);
        for (std::size_t i = 0; i < count; ++i) element(i, *this);
    }
    void VisitRecord(const char*, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }

private:
    template <class T>
    T Next() {
        // The type must match exactly: a recorded int does not satisfy a float field. Fields
        // written before the throw keep their new values.
        if (_index >= _values.size() || !std::holds_alternative<T>(_values[_index]))
            throw InvalidOperationException("FieldCopier: the target's fields do not match the source's");
        return std::get<T>(_values[_index++]);
    }
    const std::vector<FieldCopier::Value>& _values;
    // Held by reference, so the visitor must not outlive the Apply call that builds it.
    const FieldCopier::Remap& _remap;
    std::size_t _index = 0;
};

} // namespace

void FieldCopier::Capture(Component& source) {
    _values.clear();
    CaptureVisitor visitor(_values);
    source.VisitFields(visitor);
}

void FieldCopier::Apply(Component& target, const Remap& remap) {
    // A new visitor starts at index 0, so one capture can fill several targets in turn.
    ApplyVisitor visitor(_values, remap);
    target.VisitFields(visitor);
}

} // namespace engine
