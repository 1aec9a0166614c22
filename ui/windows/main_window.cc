// The main window, MainWindow: summary panel and the three list tabs. This
// file builds the window and its controls; the actions are in
// main_window_area.cc (selection, format, summary), main_window_jobs.cc
// and main_window_lists.cc (known points and feature codes), undo and the
// journal in main_window_actions.cc.
#include "ui/windows/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <utility>

#include "platform/device_area_file.h"
#include "platform/session_ports.h"
#include "ui/actions/card_action.h"
#include "ui/app/application.h"
#include "ui/app/qt_translation.h"
#include "ui/widgets/flat_tabs.h"
#include "ui/widgets/line_list_model.h"
#include "ui/widgets/link_button.h"
#include "ui/widgets/shown_text.h"
#include "ui/widgets/numbered_line_delegate.h"
#include "ui/widgets/ui_font.h"

namespace rafui {
namespace {

constexpr int kLinkX = 412;
constexpr int kLinkWidth = 124;
constexpr int kKnownListWidth = 452;
constexpr int kKnownLinkX = 466;
constexpr int kKnownLinkWidth = 82;
// A known-point line: name 8, then N, E and Z of 12 each, two blanks between;
// the last column ends one blank early.
constexpr int kKnownLineLength = 49;

QLabel* MakeLabel(const char* name, const QString& text, int x, int y, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->resize(200, 20);
  return label;
}

QListView* MakeList(const char* name, LineListModel* model, QRect place, QWidget* parent) {
  auto* list = new QListView(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setModel(model);
  list->setGeometry(place);
  list->setFont(UiListFont());
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setTextElideMode(Qt::ElideNone);
  QPalette white = list->palette();
  white.setColor(QPalette::Base, Qt::white);
  list->setPalette(white);
  return list;
}

}  // namespace

MainWindow::MainWindow(Prompts& prompts, QWidget* parent)
    : MainWindow(prompts, SystemAccess{}, parent) {}

MainWindow::MainWindow(Prompts& prompts, SystemAccess system, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      prompts_(prompts),
      system_(std::move(system)),
      session_(
          [this] {
            raf::SessionPorts ports = raf::PlatformSessionPorts();
            ports.open = [this](const std::string& path, bool writable) {
              return system_.open_card(path, writable);
            };
            return ports;
          }(),
          raf::JournalChoice{JournalEnabledSetting(), {}}),
      area_(session_.area()),
      card_(session_),
      watcher_(new QFileSystemWatcher(this)),
      jobs_(new LineListModel(this)),
      known_points_(new LineListModel(this)),
      codes_(new LineListModel(this)) {
  // Every window over the card reaches it through card_: a card another
  // program changed is shown again, and undo and redo follow each action.
  card_.reload = [this] { ShowCardAgain(); };
  card_.acted = [this] { RefreshUndo(); };
  // Another program's write to the card, seen while rafdesk is idle.
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &MainWindow::LookForOutsideChange);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kApplicationTitle + QStringLiteral(" V") + kApplicationVersion);
  setFixedSize(592, 753);
  setFont(UiFont());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kMainBackground);
  setPalette(palette);
  setAutoFillBackground(true);
  BuildSummaryPanel();
  BuildListsPanel();
  ShowListsPanel(false);
  RefreshCardState();  // no card: nothing to format
}

MainWindow::~MainWindow() { CloseCard(); }

void MainWindow::BuildSummaryPanel() {
  summary_panel_ = new QFrame(this);
  summary_panel_->setObjectName(QStringLiteral("Panel2"));
  summary_panel_->setGeometry(16, 17, 561, 153);
  summary_panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  BuildCountsPanel();
  BuildCardLinks();
  BuildSummaryMenu();
}

void MainWindow::BuildCountsPanel() {
  counts_panel_ = new QFrame(summary_panel_);
  counts_panel_->setObjectName(QStringLiteral("Panel3"));
  counts_panel_->setGeometry(8, 8, 384, 137);
  counts_panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QPalette white = counts_panel_->palette();
  white.setColor(QPalette::Window, Qt::white);
  counts_panel_->setPalette(white);
  counts_panel_->setAutoFillBackground(true);

  MakeLabel("Label1", tr("记录区："), 16, 12, counts_panel_);
  area_name_label_ = MakeLabel("Label5", tr("未选取记录区"), 128, 12, counts_panel_);
  MakeLabel("Label2", tr("工作文件数："), 16, 42, counts_panel_);
  job_count_label_ = MakeLabel("Label6", "0", 128, 42, counts_panel_);
  MakeLabel("Label3", tr("已知点数："), 16, 72, counts_panel_);
  known_point_count_label_ = MakeLabel("Label7", "0", 128, 72, counts_panel_);
  MakeLabel("Label4", tr("记录区占用："), 16, 102, counts_panel_);
  area_name_label_->resize(248, 20);

  usage_gauge_ = new QProgressBar(counts_panel_);
  usage_gauge_->setObjectName(QStringLiteral("CGauge1"));
  usage_gauge_->setGeometry(128, 100, 236, 22);
  usage_gauge_->setRange(0, 100);
  usage_gauge_->setValue(0);
  usage_gauge_->setFormat(QStringLiteral("%p%"));
  usage_gauge_->setAlignment(Qt::AlignCenter);
  usage_gauge_->setTextVisible(true);
}

void MainWindow::BuildCardLinks() {
  select_card_button_ = MakeLinkButton("SelRAFButton", tr("选取记录区"), summary_panel_);
  select_card_button_->setGeometry(416, 34, 128, 26);
  format_card_button_ = MakeLinkButton("FormatRAFButton", tr("格式化记录区"), summary_panel_);
  format_card_button_->setGeometry(416, 90, 128, 26);
  // Below the two buttons, which keep their places: undo of the newest
  // action and redo of the newest undo, each named in its tooltip.
  undo_button_ = MakeLinkButton("UndoButton", tr("撤销"), summary_panel_);
  undo_button_->setGeometry(416, 120, 62, 26);
  undo_button_->setEnabled(false);
  connect(undo_button_, &QPushButton::clicked, this, &MainWindow::UndoClicked);
  redo_button_ = MakeLinkButton("RedoButton", tr("重做"), summary_panel_);
  redo_button_->setGeometry(482, 120, 62, 26);
  redo_button_->setEnabled(false);
  connect(redo_button_, &QPushButton::clicked, this, &MainWindow::RedoClicked);
  // Above them: a card that may not be changed now, and why.
  card_state_label_ = new QLabel(summary_panel_);
  card_state_label_->setObjectName(QStringLiteral("CardStateLabel"));
  card_state_label_->setGeometry(400, 6, 156, 24);
  card_state_label_->setAlignment(Qt::AlignCenter);
  QPalette red = card_state_label_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  card_state_label_->setPalette(red);
  card_state_label_->hide();
  connect(select_card_button_, &QPushButton::clicked, this, &MainWindow::SelectCardClicked);
  connect(format_card_button_, &QPushButton::clicked, this, &MainWindow::FormatCardClicked);
}

void MainWindow::BuildSummaryMenu() {
  // The journal setting, on the link's context menu (right click): with it
  // off, changes are made without a journal and cannot be undone.
  journal_action_ = new QAction(tr("记录操作日志（可撤销）"), this);
  journal_action_->setObjectName(QStringLiteral("JournalAction"));
  journal_action_->setCheckable(true);
  journal_action_->setChecked(JournalEnabledSetting());
  summary_panel_->setContextMenuPolicy(Qt::ActionsContextMenu);
  summary_panel_->addAction(journal_action_);
  connect(journal_action_, &QAction::toggled, this, &MainWindow::SetJournalEnabled);
  // The language, on the same menu; the windows are built in it at start,
  // so a choice made here is used from the next start, as its title says.
  auto* languages = new QMenu(tr("语言（下次启动时生效）"), this);
  languages->setObjectName(QStringLiteral("LanguageMenu"));
  auto* language_group = new QActionGroup(languages);
  const Language chosen = LanguageSetting();
  for (const auto& [language, text] : {std::pair{Language::kChinese, tr("中文")},
                                       std::pair{Language::kEnglish, QStringLiteral("English")}}) {
    QAction* item = languages->addAction(text);
    item->setObjectName(QStringLiteral("LanguageAction_") + LanguageName(language));
    item->setCheckable(true);
    item->setChecked(language == chosen);
    language_group->addAction(item);
    connect(item, &QAction::triggered, this, [language] { SetLanguageSetting(language); });
  }
  summary_panel_->addAction(languages->menuAction());
}

void MainWindow::BuildListsPanel() {
  lists_panel_ = new QFrame(this);
  lists_panel_->setObjectName(QStringLiteral("Panel1"));
  lists_panel_->setGeometry(16, 181, 561, 559);

  list_tabs_ = new QTabWidget(lists_panel_);
  list_tabs_->setObjectName(QStringLiteral("PageControl1"));
  list_tabs_->setGeometry(5, 5, 550, 548);
  list_tabs_->setDocumentMode(true);
  // PageControl1DrawTab: flat tabs, the active one in the window's colour.
  FlatTabs(list_tabs_->tabBar());
  list_tabs_->addTab(BuildJobsTab(), tr("工作文件"));
  list_tabs_->addTab(BuildKnownPointsTab(), tr("已知点"));
  list_tabs_->addTab(BuildCodesTab(), tr("特征码"));
  list_tabs_->setCurrentIndex(0);
}

QPushButton* MainWindow::AddLink(QWidget* tab, const char* name, const QString& caption, int y,
                                 void (MainWindow::*action)()) {
  QPushButton* button = MakeLinkButton(name, caption, tab);
  // The known-point list is wider: its lines are 50 characters.
  const bool known = tab->objectName() == QLatin1String("TabSheet2");
  button->setGeometry(known ? kKnownLinkX : kLinkX, y, known ? kKnownLinkWidth : kLinkWidth, 26);
  connect(button, &QPushButton::clicked, this, action);
  return button;
}

QWidget* MainWindow::BuildJobsTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheet1"));
  job_list_ = MakeList("JOBListBox", jobs_, QRect(8, 10, 392, 496), tab);
  job_list_->setItemDelegate(new NumberedLineDelegate(job_list_));
  job_list_->installEventFilter(this);
  connect(job_list_, &QListView::doubleClicked, this, [this] { ViewJobClicked(); });
  AddLink(tab, "ViewJOBButton", tr("查  阅"), 20, &MainWindow::ViewJobClicked);
  AddLink(tab, "NewJOBButton", tr("新  建"), 60, &MainWindow::NewJobClicked);
  AddLink(tab, "DelJOBButton", tr("删  除"), 100, &MainWindow::DeleteJobClicked);
  AddLink(tab, "RenameJOBButton", tr("改  名"), 140, &MainWindow::RenameJobClicked);
  AddLink(tab, "InputCoordToJOBButton", tr("输入坐标"), 200, &MainWindow::TypePointIntoJobClicked);
  AddLink(tab, "ImportCoordButton", tr("从文件导入坐标"), 240, &MainWindow::ImportIntoJobClicked);
  return tab;
}

QWidget* MainWindow::BuildKnownPointsTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheet2"));
  const struct {
    const char* name;
    const char* text;
    int x;
  } kHeads[] = {{"Label8", QT_TR_NOOP("点  号"), 10},
                {"Label9", "N", 140},
                {"Label10", "E", 251},
                {"Label11", "Z", 360}};
  auto* rule = new QFrame(tab);
  rule->setObjectName(QStringLiteral("Bevel1"));
  rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  rule->setGeometry(8, 30, kKnownListWidth, 4);
  known_point_list_ =
      MakeList("KnownCoordListBox", known_points_, QRect(8, 36, kKnownListWidth, 470), tab);
  known_point_list_->installEventFilter(this);
  // Without SimSun, whose Latin letters are 8 pixels wide, the fixed-width
  // font is wider; it is made as much smaller as the whole line needs.
  QFont font = known_point_list_->font();
  while (font.pixelSize() > 12 &&
         QFontMetrics(font).horizontalAdvance(QString(kKnownLineLength, QLatin1Char('0'))) >
             kKnownListWidth - 8) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  known_point_list_->setFont(font);
  // The captions stand where SimSun's 8-pixel letters put them, scaled to
  // the letters of the font in use.
  const double scale = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) / 8.0;
  for (const auto& head : kHeads) {
    const int x = 10 + static_cast<int>((head.x - 10) * scale);
    MakeLabel(head.name, tr(head.text), 8 + x, 8, tab)->adjustSize();
  }
  AddLink(tab, "InputKnownCoordButton", tr("输入坐标"), 20, &MainWindow::TypeKnownPointClicked);
  AddLink(tab, "ImportKnownCoordButton", tr("从文件导入"), 60,
          &MainWindow::ImportKnownPointsClicked);
  AddLink(tab, "DelCoordButton", tr("删  除"), 120, &MainWindow::DeleteKnownPointClicked);
  AddLink(tab, "DelAllKnownPtButton", tr("清  空"), 160, &MainWindow::ClearKnownPointsClicked);
  return tab;
}

QWidget* MainWindow::BuildCodesTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheet3"));
  code_list_ = MakeList("CodeListBox", codes_, QRect(8, 10, 392, 496), tab);
  code_list_->setItemDelegate(new NumberedLineDelegate(code_list_));
  code_list_->installEventFilter(this);
  AddLink(tab, "InputCodeButton", tr("输  入"), 20, &MainWindow::AddCodeClicked);
  AddLink(tab, "DelCodeButton", tr("删  除"), 60, &MainWindow::DeleteCodeClicked);
  AddLink(tab, "ClearCodeListButton", tr("清  空"), 100, &MainWindow::ClearCodesClicked);
  return tab;
}

// A window brought to the front again may show a card that changed
// meanwhile; file systems without change notices (a card reader's FAT, a
// share) are caught here.
void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // The first activation comes as the window is first shown, just after
  // the card was read: its look follows the first paint.
  if (!painted_) {
    look_waits_ = true;
    return;
  }
  LookForOutsideChange();
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  // The children are painted and the window flushed in this same pass;
  // the waiting checks run from the event loop after it.
  if (check_waits_ || look_waits_) QTimer::singleShot(0, this, [this] { RunWaitingChecks(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  CloseCard();
  mounted_ = false;
  QWidget::closeEvent(event);
}

// The Delete key on the job, known-point or code list runs that list's
// delete action.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (InputWaitsForChecks(watched, event)) return true;
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      (watched == job_list_ || watched == known_point_list_ || watched == code_list_) &&
      card_.WriteProtected()) {
    // As the disabled delete links: nothing is asked on a card that cannot
    // be written.
    Notice(ShownText(kCardReadOnlyNotice));
    return true;
  }
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (watched == job_list_) {
      DeleteJobClicked();
      return true;
    }
    if (watched == known_point_list_) {
      DeleteKnownPointClicked();
      return true;
    }
    if (watched == code_list_) {
      DeleteCodeClicked();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

int MainWindow::SelectedLine(const QListView* list) {
  const QModelIndexList selected = list->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void MainWindow::Select(QListView* list, int line) {
  QAbstractItemModel* model = list->model();
  if (line < 0 || line >= model->rowCount()) {
    list->selectionModel()->clear();
    return;
  }
  const QModelIndex at = model->index(line, 0);
  list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  // The first line of a list scrolled to its top is in view as it is;
  // asking the view would lay out all of its rows at once, which a list
  // on a tab not shown (3072 known points) would otherwise leave until
  // it is shown.
  if (line == 0 && list->verticalScrollBar()->value() == 0 &&
      list->horizontalScrollBar()->value() == 0) {
    return;
  }
  list->scrollTo(at);
}

void MainWindow::RemoveAndReselect(QListView* list, LineListModel* model, int line) {
  const int count = model->rowCount();
  model->Remove(line);
  if (model->rowCount() == 0) return;
  Select(list, line == count - 1 ? 0 : line);
}

void MainWindow::ShowListsPanel(bool shown) {
  lists_panel_->setVisible(shown);
  lists_panel_->setEnabled(shown);
}

void MainWindow::ClearLists() {
  jobs_->Clear();
  known_points_->Clear();
  codes_->Clear();
}

}  // namespace rafui
