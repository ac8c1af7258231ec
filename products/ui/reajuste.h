#pragma once
// Bulk readjustment or discount of the sale price or cost of one brand or group, and the
// deletion of every product.

#include <QWidget>
#include <optional>

class QComboBox;
class QLineEdit;

namespace products {

enum class ReadjustBy;
enum class ReadjustWhat;
struct ReadjustResult;

class reajuste : public QWidget {
    Q_OBJECT
public:
    explicit reajuste(QWidget* parent = nullptr);
    void deleteAll();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void showEvent(QShowEvent* ev) override;

private:
    void run(ReadjustBy by, ReadjustWhat what);
    // Offers to finish the unfinished jobs (only those of `by` and `chosen` when given); true when
    // there was one (or their read failed, said).
    bool offerUnfinished(const QString& chosen = {}, std::optional<ReadjustBy> by = std::nullopt);
    void showOutcome(const ReadjustResult& result);

    bool m_offered = false;

    QComboBox* m_brand = nullptr;
    QComboBox* m_group = nullptr;
    QLineEdit* m_brandRaise = nullptr;
    QLineEdit* m_brandDiscount = nullptr;
    QLineEdit* m_groupRaise = nullptr;
    QLineEdit* m_groupDiscount = nullptr;
};

} // namespace products
