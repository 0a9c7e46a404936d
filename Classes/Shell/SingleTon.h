#pragma once

// Base of a process-wide object: the instance is a function-local static, built on the first call
// (thread-safe) and destroyed at process exit. T makes SingleTon<T> a friend to keep its constructor
// private.
template <class T>
class SingleTon {
public:
    static T* getInstance() {
        static T instance;
        return &instance;
    }

    virtual ~SingleTon() = default;
    SingleTon(const SingleTon&) = delete;
    SingleTon& operator=(const SingleTon&) = delete;

protected:
    SingleTon() = default;
};
