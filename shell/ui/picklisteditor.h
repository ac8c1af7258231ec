#pragma once
// The pick-list editors C1, C2, C8, CC4, C5, C6 and PG: one screen driven by a table of lists.
//
// A caller that serves several lists writes the list's caption into the label "TT" before showing
// the editor modally:
//   QWidget* e = ui::createScreen("CC4");
//   e->findChild<QLabel*>("TT")->setText("CADASTRO DE UNIDADE");
//   ui::showScreen(e, true);
// Open screens refill their combos from shell::pickListNotifier()'s changed(file).

#include <QWidget>

class QComboBox;
class QLabel;

namespace shell {

struct PickListKind;
struct ListOutcome;

class PickListEditor : public QWidget {
    Q_OBJECT
public:
    PickListEditor(const QString& editor, QWidget* parent = nullptr);

    void add();
    void remove();
    // The list file chosen by the caption of TT ("" when the caption is not one of this editor's).
    QString listFile() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void showOutcome(const ListOutcome& r, const QString& success);

    QString m_editor;
    QLabel* m_caption;
    QComboBox* m_box;
};

} // namespace shell
