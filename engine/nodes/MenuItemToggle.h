#pragma once

#include <vector>

#include "engine/nodes/MenuItem.h"

namespace engine {

// A menu item that steps through a list of items (its states), showing the current one at its centre;
// it is as large as the current item. A tap moves to the next state (wrapping) before the callback
// runs, so the callback reads the new state. The states' own callbacks are not called.
class MenuItemToggle : public MenuItem {
public:
    // Null items are logged and skipped; with no item left the result is null.
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;
    virtual bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);
    const char* getClassName() const override { return "MenuItemToggle"; }

    unsigned int getSelectedIndex() const { return m_selectedIndex; }
    // From code: shows that state without calling the callback; an index out of range is logged.
    void setSelectedIndex(unsigned int index);
    MenuItem* getSelectedItem() const { return m_items[m_selectedIndex]; }
    const std::vector<MenuItem*>& getSubItems() const { return m_items; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    void showItem(unsigned int index);

    std::vector<MenuItem*> m_items;  // retained; never empty once initialised
    unsigned int m_selectedIndex = 0;
};

}  // namespace engine
