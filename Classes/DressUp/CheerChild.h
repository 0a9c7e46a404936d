#pragma once

#include <string>

#include "DressUp/MovableItem.h"

// A cheering child: a MovableItem that loops its picture with the "_1" partner picture.
class CheerChild : public MovableItem {
public:
    static constexpr int kCheerActionTag = 100;

    // Null (with the texture cache's log line) when the picture cannot be loaded.
    static CheerChild* create(const std::string& fileName);
    const char* getClassName() const override { return "CheerChild"; }

    bool initWithFile(const std::string& fileName) override;
    // Starts the loop, or restarts it: a running loop is stopped first, so loops never stack.
    void startCheerAnimation();

private:
    CheerChild() = default;

    std::string m_sFileName;
};
