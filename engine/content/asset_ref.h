#pragma once
// `AssetRef<T>`: a field that refers to a shared data asset, stored as {"asset": "PATH"} (or null).
// The content owns the asset; the handle reads empty once the content let it go.

#include <string>

#include "engine/content/data_asset.h"
#include "engine/reflect/reference_codec.h"

namespace engine {

template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(T* asset) : ref_(asset) {}

    T* Get() const { return ref_.Get(); }
    T* operator->() const { return ref_.Get(); }
    T& operator*() const { return *ref_.Get(); }
    explicit operator bool() const { return ref_.IsAlive(); }
    void Reset(T* asset = nullptr) { ref_.Reset(asset); }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.Get() == b.Get(); }

  private:
    Ref<T> ref_;
};

template <class T>
struct JsonCodec<AssetRef<T>> {
    static bool Read(const Json& in, AssetRef<T>& value, JsonReadContext& context) {
        // Copies made by Instantiate name assets outside any content path as {"external": INDEX}.
        if (!in.is_null() && !(in.is_object() && (in.contains("asset") || in.contains("external")))) {
            return context.Fail("expected {\"asset\": path} or null, found " + DescribeJson(in));
        }
        T* target = nullptr;
        if (!ReadTypedReference(in, target, context)) return false;
        value.Reset(target);
        return true;
    }
    static bool Write(const AssetRef<T>& value, OrderedJson& out, JsonWriteContext& context) {
        return WriteObjectReference(value.Get(), out, context);
    }
};

}  // namespace engine
