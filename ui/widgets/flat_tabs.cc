#include "ui/widgets/flat_tabs.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>

namespace rafui {
namespace {

constexpr int kTabWidth = 133;
constexpr int kTabHeight = 28;
const QColor kTabFill(224, 238, 254);
const QColor kSelectedFill(209, 231, 252);
const QColor kTabFrame(160, 180, 210);

class FlatTabStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type == CT_TabBarTab) return QSize(kTabWidth, kTabHeight);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // The caption fills the tab inside its frame.
    if (metric == PM_TabBarTabHSpace || metric == PM_TabBarTabVSpace) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  // The base line beside the tabs is drawn in the application's colours,
  // not in those of the window the bar stands in.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* base = qstyleoption_cast<const QStyleOptionTabBarBase*>(option);
    if (element != PE_FrameTabBarBase || base == nullptr) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    QStyleOptionTabBarBase plain(*base);
    plain.palette = QApplication::palette(widget);
    plain.palette.setCurrentColorGroup(base->palette.currentColorGroup());
    QProxyStyle::drawPrimitive(element, &plain, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab == nullptr || (element != CE_TabBarTabShape && element != CE_TabBarTabLabel)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const QRect r = tab->rect;
    if (element == CE_TabBarTabShape) {
      painter->fillRect(r, tab->state & State_Selected ? kSelectedFill : kTabFill);
      painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), kTabFrame);
      painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kTabFrame);
      painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), kTabFrame);
      painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), kTabFrame);
      return;
    }
    QStyleOptionTab inside(*tab);
    inside.rect = r.adjusted(1, 1, -1, -1);
    inside.palette.setColor(QPalette::WindowText, Qt::black);
    QProxyStyle::drawControl(element, &inside, painter, widget);
  }
};

}  // namespace

void FlatTabs(QTabBar* bar) {
  auto* style = new FlatTabStyle;
  style->setParent(bar);
  bar->setStyle(style);
}

}  // namespace rafui
