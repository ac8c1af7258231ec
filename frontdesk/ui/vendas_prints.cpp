// The counter sale handing its sale to the prints (F4) and the fiscal-coupon export (F10).
#include "frontdesk/ui/sale_header.h"
#include "common/dates.h"
#include "frontdesk/ui/sale_items.h"
#include "frontdesk/ui/vendas.h"

#include "common/ui/leaving.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QDateTime>

namespace frontdesk {

// Everything in p.sheet is read from the widgets at the moment of the call, so the caller has to
// settle the screen first. itemCount counts lines, not quantities: one line selling 5 pieces gives
// 1.
SalePrint VENDAS::salePrint() const
{
    SalePrint p;
    p.sheet = sheet();
    p.companyName = m_ctx.companyName;
    p.companyPhone = m_ctx.companyPhone;
    p.companyAddress = m_ctx.companyAddress;
    p.companyCity = m_ctx.companyCity;
    p.customerCode = m_ctx.customerCode;
    p.itemCount = int(m_items->lines().size());
    return p;
}

void VENDAS::exportCoupon()
{
    // Has to come before salePrint(), which reads the widgets: what leaving the field changes is
    // then part of the exported sheet.
    ui::leaveFocusedField(this);
    const ExportOutcome r = exportSale(salePrint(), dates::currentDateTime());
    switch (r.kind) {
    case ExportOutcome::Kind::Written:
        ui::prompter().message(r.message, ui::Icon::Information, windowTitle());
        return;
    case ExportOutcome::Kind::NoSeller:
        ui::prompter().message(r.message, ui::Icon::Warning, windowTitle());
        // The focus moves after the message is answered, so that the user lands on the seller list
        // and can choose at once.
        m_header->seller->setFocus(Qt::OtherFocusReason);
        return;
    case ExportOutcome::Kind::NoNumber:
    case ExportOutcome::Kind::NoTaxSituation:
        ui::prompter().message(r.message, ui::Icon::Warning, windowTitle());
        return;
    case ExportOutcome::Kind::Failed:
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
}

} // namespace frontdesk
