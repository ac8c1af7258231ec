#pragma once
// Users and permissions: a user per password, permission lines granted by double click.

#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fieldset.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace shell {

struct PermissionLine;

class uso : public QWidget {
    Q_OBJECT
public:
    explicit uso(QWidget* parent = nullptr);

    void consult();
    void save(bool change);
    void remove();
    void clear();
    void grantAll();
    void toggle(int row);

private:
    void fillGrid(const QList<PermissionLine>& lines);
    QList<PermissionLine> gridLines() const;
    void checkPassword();
    bool passwordKept() const;

    ui::FieldSet m_f;  // A1: the user's name; A2: the password
    ui::Commands m_cmd;
    ui::LoadedDocument m_doc{this};  // the user consulted (its name, letter case folded)
    QTableWidget* m_grid;
    QString m_unread;     // a name whose consultation failed (letter case folded)
    QString m_keptHash;   // the consulted user's stored hash, kept while the box is untouched
};

} // namespace shell
