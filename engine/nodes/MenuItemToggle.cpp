/*
 * Swaps between retained items so that one of them at a time is the toggle's child. Taps come in
 * through activate and code through setSelectedIndex; both end in showItem, which replaces the
 * child, resizes the toggle and carries the pressed look over. Presses are passed to the shown
 * item alone, while setEnabled reaches the hidden ones too, so they are up to date when their turn
 * comes.
 */
#include "engine/nodes/MenuItemToggle.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    if (!toggle->initWithItems(std::move(callback), items)) {
        delete toggle;
        return nullptr;
    }
    toggle->autorelease();
    return toggle;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : m_items)
        item->release();
}

bool MenuItemToggle::initWithItems(Callback callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    m_items.reserve(items.size());
    for (MenuItem* item : items) {
        if (!item) {
            logError("MenuItemToggle: skipping a null item");
            continue;
        }
        // An item listed twice passes this test, as nothing gets a parent until showItem; it then
        // fills two states and holds two references.
        if (item->getParent()) {
            logError("MenuItemToggle: skipping item %s x%p, it already has a parent", item->getClassName(),
                     static_cast<void*>(item));
            continue;
        }
        item->retain();
        m_items.push_back(item);
    }
    if (m_items.empty()) {
        logError("MenuItemToggle: no items");
        return false;
    }
    showItem(0);
    return true;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= m_items.size()) {
        logError("MenuItemToggle::setSelectedIndex: %u is out of range (%zu items)", index, m_items.size());
        return;
    }
    if (index != m_selectedIndex) showItem(index);
}

void MenuItemToggle::showItem(unsigned int index) {
    MenuItem* current = m_items[m_selectedIndex];
    // Removed without cleanup, the hidden item keeps its actions and timers for its next turn, and
    // the reference in m_items keeps it alive.
    if (current->getParent() == this) removeChild(current, false);
    // A state changed from code while a finger is on the toggle moves the pressed look along.
    if (m_selected) current->unselected();
    m_selectedIndex = index;
    MenuItem* item = m_items[index];
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(item);
    if (m_selected) item->selected();
}

void MenuItemToggle::activate() {
    if (!m_enabled) return;
    // With three items, index 2 gives 3 % 3 = 0. With one item the index stays 0, nothing is
    // swapped and the base activation still runs.
    setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned int>(m_items.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    m_items[m_selectedIndex]->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    m_items[m_selectedIndex]->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : m_items)
        item->setEnabled(enabled);
}

}  // namespace engine
