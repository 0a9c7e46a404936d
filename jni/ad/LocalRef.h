#pragma once

#include <jni.h>

namespace vfjni {

// Owns one JNI local reference and deletes it when it goes, so loops and long native frames do not
// fill the VM's local reference table.
template <typename T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    ~LocalRef() {
        if (m_ref) m_env->DeleteLocalRef(m_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    JNIEnv* m_env;
    T m_ref;
};

}  // namespace vfjni
