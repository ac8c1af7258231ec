#pragma once
// The registries, finance, operational and import menus: columns of buttons, each guarded by
// one exact permission text (or none), opening its screen modeless.

#include <QWidget>

namespace shell {

struct MenuItem {
    const char* name;        // the button's object name
    const char* caption;
    const char* permission;  // nullptr: no test
    const char* screen;      // screen name; "" for a special action
    bool hourglass = false;
    bool visible = true;
};

class MenuScreen : public QWidget {
    Q_OBJECT
public:
    MenuScreen(const QString& caption, const QList<MenuItem>& items, QWidget* parent = nullptr);
    const QList<MenuItem>& items() const { return m_items; }

protected:
    virtual void special(const MenuItem&) {}

private:
    void run(const MenuItem& item);
    QList<MenuItem> m_items;
};

class OPERA8 : public MenuScreen {
    Q_OBJECT
public:
    explicit OPERA8(QWidget* parent = nullptr);
};

class OPERA2 : public MenuScreen {
    Q_OBJECT
public:
    explicit OPERA2(QWidget* parent = nullptr);
};

class OPERA : public MenuScreen {
    Q_OBJECT
public:
    explicit OPERA(QWidget* parent = nullptr);

protected:
    void special(const MenuItem& item) override;
};

class operaimporta : public MenuScreen {
    Q_OBJECT
public:
    explicit operaimporta(QWidget* parent = nullptr);
};

} // namespace shell
