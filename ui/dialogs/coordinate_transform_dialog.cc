// 坐标转换: the dialog that converts a grid's rows by a projection, a
// parameter file or a transformation fitted from common points.
#include "ui/dialogs/coordinate_transform_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <charconv>

#include "geodesy/geographic_list.h"
#include "geodesy/point_conversion.h"
#include "geodesy/projection.h"
#include "platform/atomic_file.h"
#include "platform/import_file_reading.h"
#include "platform/program_folder.h"
#include "store/cp936.h"
#include "ui/dialogs/dialog_folders.h"
#include "ui/dialogs/prompts.h"
#include "ui/grid/point_grid.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/ui_font.h"

namespace rafui {
namespace {

namespace geodesy = raf::geodesy;

constexpr int kPairRows = 100;  // the common points grid's rows, more when a file holds more

// The CRSs offered; any other text PROJ takes may be typed.
QStringList CrsChoices() {
  return {QStringLiteral("CGCS2000"),           QStringLiteral("Beijing 1954"),
          QStringLiteral("Xi'an 1980"),         QStringLiteral("WGS 84"),
          QStringLiteral("CGCS2000:gk3:114"),   QStringLiteral("CGCS2000:gk6:117"),
          QStringLiteral("CGCS2000:gk3:z38"),   QStringLiteral("Beijing 1954:gk3:114"),
          QStringLiteral("Xi'an 1980:gk3:114"), QStringLiteral("utm:50n"),
          QStringLiteral("EPSG:4490"),          QStringLiteral("EPSG:4547")};
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString Cell(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item == nullptr ? QString() : item->text().trimmed();
}

void SetCell(QTableWidget* table, int row, int column, const QString& text,
             bool read_only = false) {
  auto* item = new QTableWidgetItem(text);
  if (read_only) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  table->setItem(row, column, item);
}

// The shown name of a row of the card's grid: its bytes decoded.
QString RowName(const raf::PointRow& row) { return Utf8(raf::ShowCp936(row.name)); }

}  // namespace

CoordinateTransformDialog::CoordinateTransformDialog(Prompts& prompts,
                                                     std::vector<raf::PointRow> rows,
                                                     QWidget* parent)
    : QDialog(parent), prompts_(prompts), rows_(std::move(rows)) {
  setObjectName(QStringLiteral("TransformDialog"));
#ifdef _WIN32
  raf::geo::SetDataFolder(raf::ProgramFolder());  // proj.db ships beside rafdesk.exe
#endif
  setWindowTitle(tr("坐标转换"));
  setFixedSize(900, 620);
  setFont(UiFont());
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("TransformPages"));
  pages_->setGeometry(8, 8, 884, 540);
  BuildProjectionPage();
  BuildParameterPage();
  BuildFitPage();
  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("TransformNotice"));
  notice_->setGeometry(8, 552, 884, 24);
  notice_->setWordWrap(true);
  apply_button_ = MakePushButton("ApplyButton", tr("应  用"), {700, 584, 88, 26}, this);
  cancel_button_ = MakePushButton("CancelButton", tr("取  消"), {800, 584, 88, 26}, this);
  connect(apply_button_, &QPushButton::clicked, this, &CoordinateTransformDialog::ApplyClicked);
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
}

void CoordinateTransformDialog::BuildProjectionPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ProjectionPage"));
  const auto label = [page](const QString& text, QRect place) {
    auto* l = new QLabel(text, page);
    l->setGeometry(place);
    return l;
  };
  const auto combo = [page](const char* name, QRect place) {
    auto* c = new QComboBox(page);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->addItems(CrsChoices());
    c->setGeometry(place);
    return c;
  };
  label(tr("源坐标系（网格中的坐标）："), {16, 20, 220, 24});
  source_crs_ = combo("SourceCrs", {240, 20, 420, 26});
  source_crs_->setCurrentText(QStringLiteral("CGCS2000"));
  dd_mmss_ = new QCheckBox(tr("经纬度按 dd.mmss 书写"), page);
  dd_mmss_->setObjectName(QStringLiteral("DdMmSs"));
  dd_mmss_->setGeometry(240, 52, 420, 24);
  label(tr("目标坐标系："), {16, 92, 220, 24});
  target_crs_ = combo("TargetCrs", {240, 92, 420, 26});
  target_crs_->setCurrentText(QStringLiteral("CGCS2000:gk3:114"));
  label(tr("或按中央子午线（度）："), {16, 136, 220, 24});
  central_meridian_ = new QLineEdit(page);
  central_meridian_->setObjectName(QStringLiteral("CentralMeridian"));
  central_meridian_->setGeometry(240, 136, 100, 26);
  zone_width_ = new QComboBox(page);
  zone_width_->setObjectName(QStringLiteral("ZoneWidth"));
  zone_width_->addItems({tr("3度带"), tr("6度带")});
  zone_width_->setGeometry(350, 136, 100, 26);
  meridian_button_ =
      MakePushButton("MeridianButton", tr("填入目标坐标系"), {460, 136, 200, 26}, page);
  connect(meridian_button_, &QPushButton::clicked, this,
          &CoordinateTransformDialog::CentralMeridianClicked);
  axis_note_ = label(tr("经纬度在网格中按坐标系的轴序：N列为第一轴（EPSG:4490为纬度），E列为第二轴。\r\n"
                       "可输入PROJ认可的任何坐标系：EPSG代码、PROJ字符串、坐标系名称。"),
                    {16, 180, 840, 48});
  axis_note_->setWordWrap(true);
  projection_state_ = label(QString(), {16, 240, 840, 24});
  projection_state_->setObjectName(QStringLiteral("ProjectionState"));
  if (!raf::geo::HaveProjections()) {
    projection_state_->setText(tr("本版本不支持投影，请使用参数文件或公共点求参数。"));
    for (QWidget* w : std::initializer_list<QWidget*>{source_crs_, target_crs_, central_meridian_,
                                                      zone_width_, meridian_button_, dd_mmss_}) {
      w->setEnabled(false);
    }
  }
  pages_->addTab(page, tr("投影"));
}

void CoordinateTransformDialog::BuildParameterPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ParameterPage"));
  open_parameters_ =
      MakePushButton("OpenParameters", tr("打开参数文件..."), {16, 20, 160, 26}, page);
  connect(open_parameters_, &QPushButton::clicked, this,
          &CoordinateTransformDialog::OpenParametersClicked);
  parameter_text_ = new QLabel(tr("尚未打开参数文件。"), page);
  parameter_text_->setObjectName(QStringLiteral("ParameterText"));
  parameter_text_->setGeometry(16, 60, 840, 420);
  parameter_text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  parameter_text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  pages_->addTab(page, tr("参数文件"));
}

void CoordinateTransformDialog::BuildFitPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("FitPage"));
  pairs_ = new QTableWidget(kPairRows, kPairColumns, page);
  pairs_->setObjectName(QStringLiteral("CommonPoints"));
  pairs_->setGeometry(8, 8, 600, 460);
  pairs_->setHorizontalHeaderLabels(
      {tr("点名"), QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("Z"),
       QStringLiteral("N'"), QStringLiteral("E'"), QStringLiteral("Z'"), QStringLiteral("vN"),
       QStringLiteral("vE"), QStringLiteral("v")});
  pairs_->horizontalHeader()->setDefaultSectionSize(72);
  pairs_->verticalHeader()->setDefaultSectionSize(22);
  pairs_->setToolTip(tr(
      "每行一个公共点：点名、源坐标N、E（Z）、目标坐标N'、E'（Z'）；残差v超过3倍中误差的点标红"));
  paste_pairs_ = MakePushButton("PastePairs", tr("粘  贴"), {8, 476, 88, 26}, page);
  load_pairs_ = MakePushButton("LoadPairs", tr("读取文件..."), {104, 476, 110, 26}, page);
  connect(paste_pairs_, &QPushButton::clicked, this, &CoordinateTransformDialog::PastePairsClicked);
  connect(load_pairs_, &QPushButton::clicked, this, &CoordinateTransformDialog::LoadPairsClicked);
  auto* model_label = new QLabel(tr("模型："), page);
  model_label->setGeometry(616, 8, 60, 26);
  model_ = new QComboBox(page);
  model_->setObjectName(QStringLiteral("FitModel"));
  model_->addItems({ModelText(geodesy::Model::kFour), ModelText(geodesy::Model::kAffine),
                    ModelText(geodesy::Model::kSeven)});
  model_->setGeometry(676, 8, 190, 26);
  fit_button_ = MakePushButton("FitButton", tr("计  算"), {616, 42, 120, 26}, page);
  save_parameters_ = MakePushButton("SaveParameters", tr("保存参数..."), {746, 42, 120, 26}, page);
  save_parameters_->setEnabled(false);
  connect(fit_button_, &QPushButton::clicked, this, &CoordinateTransformDialog::FitClicked);
  connect(save_parameters_, &QPushButton::clicked, this,
          &CoordinateTransformDialog::SaveParametersClicked);
  parameters_ = new QTableWidget(0, 2, page);
  parameters_->setObjectName(QStringLiteral("FitParameters"));
  parameters_->setGeometry(616, 76, 250, 360);
  parameters_->setHorizontalHeaderLabels({tr("参数"), tr("值")});
  parameters_->horizontalHeader()->setStretchLastSection(true);
  parameters_->verticalHeader()->hide();
  parameters_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rms_ = new QLabel(page);
  rms_->setObjectName(QStringLiteral("FitRms"));
  rms_->setGeometry(616, 442, 250, 60);
  rms_->setWordWrap(true);
  pages_->addTab(page, tr("公共点求参数"));
}

QString CoordinateTransformDialog::ParameterFilter() const {
  return tr("参数文件") + QStringLiteral("|*.txt;*.TXT|") + tr("所有文件") + QStringLiteral("|*");
}

void CoordinateTransformDialog::Say(const QString& text, bool failure) {
  QPalette palette = notice_->palette();
  palette.setColor(QPalette::WindowText, failure ? QColor(Qt::red) : QColor(Qt::black));
  notice_->setPalette(palette);
  notice_->setText(text);
}

void CoordinateTransformDialog::CentralMeridianClicked() {
  bool number = false;
  const int meridian = central_meridian_->text().trimmed().toInt(&number);
  if (!number) {
    Say(tr("中央子午线应为整数度，如114。"));
    return;
  }
  // The zone of the source's datum: CGCS2000 unless the source names
  // another of the three.
  const raf::geo::CrsResult source = raf::geo::FindCrs(source_crs_->currentText().toStdString());
  QString datum = QStringLiteral("CGCS2000");
  if (source.crs) {
    // PROJ's names of them ("Beijing 1954", "Xian 1980"), as the short names
    // are spelt.
    const struct {
      const char* proj;
      const char* datum;
    } others[] = {{"Beijing 1954", "Beijing 1954"}, {"Xian 1980", "Xi'an 1980"}};
    for (const auto& other : others) {
      if (source.crs->shown.find(other.proj) != std::string::npos) {
        datum = QString::fromLatin1(other.datum);
      }
    }
  }
  target_crs_->setCurrentText(datum + (zone_width_->currentIndex() == 1 ? ":gk6:" : ":gk3:") +
                              QString::number(meridian));
  Say(QString(), false);
}

void CoordinateTransformDialog::SetGeographicList(std::string cp936_text) {
  list_text_ = std::move(cp936_text);
  // A list of latitudes and longitudes has nothing for a parameter file or
  // common points to move: only its projection is offered.
  pages_->setCurrentIndex(kProjectionPage);
  pages_->setTabEnabled(kParameterPage, false);
  pages_->setTabEnabled(kFitPage, false);
  source_crs_->setCurrentText(QStringLiteral("CGCS2000"));
  target_crs_->setCurrentText(QString());
  // The list's head says whether its angles are dd.mmss.
  dd_mmss_->hide();
  axis_note_->setText(
      tr("文件中是经纬度：按表头的列读取（纬度/经度、lat/lon、B/L），没有表头时按源坐标系的轴序"
         "（EPSG:4490为纬度在前）。请选择目标坐标系（投影带），应用后投影所得的N、E填入坐标编辑表格。"));
  Say(tr("请选择目标坐标系。"), false);
}

QString CoordinateTransformDialog::ProjectionDone(const raf::geo::Crs& from,
                                                  const raf::geo::Crs& to) {
  const auto axes = [](const raf::geo::Crs& crs) {
    QString text = Utf8(crs.AxisText());
    text.replace(QStringLiteral("lat"), tr("纬度"));
    text.replace(QStringLiteral("lon"), tr("经度"));
    text.replace(QStringLiteral(", "), tr("、"));
    return text;
  };
  return tr("读入%1的%2，写出%3的%4").arg(Utf8(from.shown), axes(from), Utf8(to.shown), axes(to));
}

bool CoordinateTransformDialog::ApplyToList(const raf::geo::Projection& projection) {
  const raf::geo::GeographicList list =
      raf::geo::ReadGeographicList(*list_text_, projection, false);
  if (!list.error.empty()) {
    const raf::geo::ProjectedPoint& p = list.error_point;
    switch (p.fault) {
      case raf::geo::ProjectFault::kNoAngle:
        Say(tr("文件第%1行的%2不是经纬度，无法投影。")
                .arg(list.error_line)
                .arg(p.field == 0 ? tr("纬度") : tr("经度")));
        break;
      case raf::geo::ProjectFault::kOutsideDegrees:
        Say(tr("文件第%1行的经纬度超出地球的范围，无法投影。").arg(list.error_line));
        break;
      default:
        Say(tr("文件第%1行的点无法投影：%2").arg(list.error_line).arg(Utf8(p.why)));
        break;
    }
    return false;
  }
  if (list.rows.empty()) {
    Say(tr("文件中没有可投影的点。"));
    return false;
  }
  list_rows_ = list.rows;
  rows_.clear();
  for (const raf::ImportRow& row : list_rows_) rows_.push_back(row.point);
  return true;
}

bool CoordinateTransformDialog::ApplyProjection() {
  if (!raf::geo::HaveProjections()) {
    Say(tr("本版本不支持投影。"));
    return false;
  }
  raf::geo::Crs crs[2];
  const QComboBox* combos[2] = {source_crs_, target_crs_};
  for (int i = 0; i < 2; ++i) {
    const QString text = combos[i]->currentText().trimmed();
    if (text.isEmpty()) {
      Say(i == 0 ? tr("请选择源坐标系。") : tr("请选择目标坐标系。"));
      return false;
    }
    raf::geo::CrsResult found = raf::geo::FindCrs(text.toStdString());
    if (!found.crs) {
      Say((i == 0 ? tr("无法识别源坐标系“%1”：%2") : tr("无法识别目标坐标系“%1”：%2"))
              .arg(text, Utf8(found.error)));
      return false;
    }
    crs[i] = std::move(*found.crs);
  }
  if (list_text_ && !crs[0].geographic) {
    Say(tr("源坐标系“%1”是平面坐标系；文件中是经纬度，源坐标系应为其大地坐标系（如CGCS2000）。")
            .arg(Utf8(crs[0].given)));
    return false;
  }
  if (crs[1].geographic) {
    Say(tr("目标坐标系“%1”是经纬度；网格和记录区只存平面坐标N、E。").arg(Utf8(crs[1].given)));
    return false;
  }
  raf::geo::Projection::Made made = raf::geo::Projection::Between(crs[0], crs[1]);
  if (!made.projection) {
    Say(tr("无法在这两个坐标系之间投影：%1").arg(Utf8(made.error)));
    return false;
  }
  if (list_text_) {
    if (!ApplyToList(*made.projection)) return false;
    done_ = ProjectionDone(made.projection->from(), made.projection->to());
    return true;
  }
  std::vector<raf::PointRow> rows = rows_;
  const raf::geo::RowsConverted converted = raf::geo::ProjectRows(
      *made.projection, rows,
      dd_mmss_->isChecked() ? raf::geo::AngleForm::kDdMmSs : raf::geo::AngleForm::kDegrees);
  const int row = converted.row + 1;
  const QString name = converted.row >= 0 ? RowName(rows[converted.row]) : QString();
  switch (converted.fault) {
    case raf::geo::RowFault::kNone:
      break;
    case raf::geo::RowFault::kNoNumber:
      Say(tr("第%1行（%2）的N或E不是数字，无法投影。").arg(row).arg(name));
      return false;
    case raf::geo::RowFault::kTooLong:
      Say(tr("第%1行（%2）投影后的%3超过11个字符，点记录无法容纳（E前带了带号？）。")
              .arg(row)
              .arg(name, Utf8(converted.value)));
      return false;
    case raf::geo::RowFault::kProject:
      switch (converted.projected.fault) {
        case raf::geo::ProjectFault::kNoAngle:
          Say(tr("第%1行（%2）的%3列不是经纬度，无法投影。")
                  .arg(row)
                  .arg(name,
                       converted.projected.field == 0 ? QStringLiteral("N") : QStringLiteral("E")));
          return false;
        case raf::geo::ProjectFault::kOutsideDegrees:
          Say(tr("第%1行（%2）的经纬度超出地球的范围，无法投影。").arg(row).arg(name));
          return false;
        default:
          Say(tr("第%1行（%2）的点无法投影：%3").arg(row).arg(name, Utf8(converted.projected.why)));
          return false;
      }
  }
  rows_ = std::move(rows);
  done_ = ProjectionDone(made.projection->from(), made.projection->to());
  return true;
}

bool CoordinateTransformDialog::ApplyTransform(const geodesy::Transform& t) {
  std::vector<raf::PointRow> rows = rows_;
  const raf::geo::RowsConverted converted = raf::geo::TransformRows(t, rows);
  if (converted.fault != raf::geo::RowFault::kNone) {
    Say(tr("第%1行（%2）的坐标不是数字，无法转换。")
            .arg(converted.row + 1)
            .arg(RowName(rows[converted.row])));
    return false;
  }
  rows_ = std::move(rows);
  done_ = ModelText(t.model);
  return true;
}

void CoordinateTransformDialog::ApplyClicked() {
  bool applied = false;
  switch (pages_->currentIndex()) {
    case kProjectionPage:
      applied = ApplyProjection();
      break;
    case kParameterPage:
      if (!file_transform_) {
        Say(tr("请先打开参数文件。"));
        return;
      }
      applied = ApplyTransform(*file_transform_);
      break;
    default:
      if (!fit_ || !fit_->ok) {
        Say(tr("请先输入公共点并计算参数。"));
        return;
      }
      applied = ApplyTransform(fit_->transform);
      break;
  }
  if (applied) accept();
}

std::optional<std::string> CoordinateTransformDialog::ReadChosenFile(const QString& title,
                                                                     const QString& filter,
                                                                     QString& path) {
  FileDialogSpec spec;
  spec.title = title;
  spec.filter = filter;
  spec.directory = CoordinateDialogFolder();
  int index = 1;
  path = prompts_.OpenFile(this, spec, index);
  if (path.isEmpty()) return std::nullopt;
  std::string bytes;
  const raf::ReadResult read = raf::ReadFileBytes(path.toStdString(), bytes);
  if (read.status != raf::ReadStatus::kRead) {
    Say(tr("无法读取文件%1。").arg(QDir::toNativeSeparators(path)));
    return std::nullopt;
  }
  return bytes;
}

void CoordinateTransformDialog::OpenParametersClicked() {
  QString path;
  const std::optional<std::string> bytes =
      ReadChosenFile(tr("打开参数文件"), ParameterFilter(), path);
  if (!bytes) return;
  std::string error;
  std::optional<geodesy::Transform> t = geodesy::ReadParameterFile(*bytes, error);
  if (!t) {
    Say(tr("%1不是参数文件：%2").arg(QDir::toNativeSeparators(path), Utf8(error)));
    return;
  }
  if (!raf::geo::AppliesToPlane(*t)) {
    Say(tr("%1是按经纬度的七参数转换，不能用于平面坐标N、E。").arg(QDir::toNativeSeparators(path)));
    return;
  }
  file_transform_ = std::move(t);
  QString text = QDir::toNativeSeparators(path) + QStringLiteral("\n") +
                 ModelText(file_transform_->model) + QStringLiteral("\n");
  const auto names = geodesy::ParameterNames(file_transform_->model);
  const auto units = geodesy::ParameterUnits(file_transform_->model);
  for (size_t i = 0; i < names.size(); ++i) {
    text += ParameterTitle(file_transform_->model, i) + QStringLiteral(" ") +
            Utf8(raf::geo::FixedText(file_transform_->p[i], units[i].empty() ? 12 : 4)) +
            QStringLiteral(" ") + QString::fromUtf8(units[i].data(), qsizetype(units[i].size())) +
            QStringLiteral("\n");
  }
  parameter_text_->setText(text);
  Say(QString(), false);
}

void CoordinateTransformDialog::ShowPairs(const QByteArray& bytes) {
  const raf::geo::PairsRead read =
      raf::geo::ReadCommonPoints(std::string_view(bytes.constData(), size_t(bytes.size())), false);
  switch (read.fault) {
    case raf::geo::PairFault::kNone:
      break;
    case raf::geo::PairFault::kFieldCount:
    case raf::geo::PairFault::kNotThreeD:
      Say(tr("第%1行有%2个字段；公共点为 点名,N,E,N',E' 或 点名,N,E,Z,N',E',Z'。")
              .arg(read.line)
              .arg(read.fields));
      return;
    case raf::geo::PairFault::kOtherColumns:
      Say(tr("第%1行有%2个字段，上面的行有%3个。")
              .arg(read.line)
              .arg(read.fields)
              .arg(read.columns));
      return;
    case raf::geo::PairFault::kNoNumber:
      Say(tr("第%1行第%2个字段“%3”不是数字。")
              .arg(read.line)
              .arg(read.field)
              .arg(Utf8(read.value)));
      return;
  }
  if (read.pairs.empty()) {
    Say(tr("没有读到公共点。"));
    return;
  }
  pairs_->clearContents();
  pairs_->setRowCount(std::max<int>(kPairRows, int(read.pairs.size())));
  // Each value in its shortest text that reads back as the same number, so
  // that the fit takes the very values of the file.
  const auto number = [](double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return QString::fromLatin1(text, end - text);
  };
  for (size_t i = 0; i < read.pairs.size(); ++i) {
    const geodesy::CommonPoint& p = read.pairs[i];
    const int r = int(i);
    SetCell(pairs_, r, kPairName, Utf8(p.name));
    SetCell(pairs_, r, kN, number(p.source[0]));
    SetCell(pairs_, r, kE, number(p.source[1]));
    SetCell(pairs_, r, kN2, number(p.target[0]));
    SetCell(pairs_, r, kE2, number(p.target[1]));
    if (p.source[2] != 0 || p.target[2] != 0) {
      SetCell(pairs_, r, kZ, number(p.source[2]));
      SetCell(pairs_, r, kZ2, number(p.target[2]));
    }
  }
  FitColumns();
  fit_.reset();
  save_parameters_->setEnabled(false);
  Say(tr("读入%1个公共点。").arg(read.pairs.size()), false);
}

void CoordinateTransformDialog::PastePairsClicked() {
  ShowPairs(QApplication::clipboard()->text().toUtf8());
}

void CoordinateTransformDialog::LoadPairsClicked() {
  QString path;
  const std::optional<std::string> bytes =
      ReadChosenFile(tr("读取公共点文件"),
                     tr("公共点文件") + QStringLiteral("|*.txt;*.csv;*.TXT;*.CSV|") +
                         tr("所有文件") + QStringLiteral("|*"),
                     path);
  if (!bytes) return;
  ShowPairs(QByteArray(bytes->data(), qsizetype(bytes->size())));
}

QString CoordinateTransformDialog::ModelText(geodesy::Model model) {
  switch (model) {
    case geodesy::Model::kAffine:
      return tr("六参数仿射");
    case geodesy::Model::kSeven:
      return tr("七参数（地心X、Y、Z）");
    case geodesy::Model::kFour:
      break;
  }
  return tr("四参数");
}

QString CoordinateTransformDialog::ParameterTitle(geodesy::Model model, size_t index) {
  switch (model) {
    case geodesy::Model::kFour: {
      const QString titles[] = {tr("北向平移"), tr("东向平移"), tr("旋转角"), tr("尺度")};
      if (index < std::size(titles)) return titles[index];
      break;
    }
    case geodesy::Model::kSeven: {
      const QString titles[] = {tr("X平移"), tr("Y平移"), tr("Z平移"), tr("X旋转"),
                                tr("Y旋转"), tr("Z旋转"), tr("尺度")};
      if (index < std::size(titles)) return titles[index];
      break;
    }
    case geodesy::Model::kAffine:
      break;
  }
  // The affine coefficients are named by their symbols, as the parameter
  // file writes them.
  const auto names = geodesy::ParameterNames(model);
  return index < names.size() ? QString::fromUtf8(names[index].data(), qsizetype(names[index].size()))
                              : QString();
}

void CoordinateTransformDialog::FitColumns() {
  // Every coordinate whole: a column never cuts a number short. Columns no
  // wider than they were made stay so (an empty grid keeps its look).
  for (int c = 0; c < kPairColumns; ++c) {
    const int made = pairs_->horizontalHeader()->defaultSectionSize();
    pairs_->resizeColumnToContents(c);
    if (pairs_->columnWidth(c) < made) pairs_->setColumnWidth(c, made);
  }
}

geodesy::Model CoordinateTransformDialog::ChosenModel() const {
  switch (model_->currentIndex()) {
    case 1:
      return geodesy::Model::kAffine;
    case 2:
      return geodesy::Model::kSeven;
    default:
      return geodesy::Model::kFour;
  }
}

std::optional<std::vector<geodesy::CommonPoint>> CoordinateTransformDialog::GridPairs() {
  const bool three_d = ChosenModel() == geodesy::Model::kSeven;
  std::vector<geodesy::CommonPoint> pairs;
  for (int r = 0; r < pairs_->rowCount(); ++r) {
    QStringList cells;
    bool any = false;
    for (int c = kPairName; c <= kZ2; ++c) {
      cells << Cell(pairs_, r, c);
      any = any || !cells.back().isEmpty();
    }
    if (!any) continue;
    // Each row as a line of a file of common points: with Z for the
    // seven-parameter model, without for the plane ones.
    std::vector<QByteArray> texts;
    for (int c : three_d ? std::vector<int>{kPairName, kN, kE, kZ, kN2, kE2, kZ2}
                         : std::vector<int>{kPairName, kN, kE, kN2, kE2}) {
      texts.push_back(cells[c].toUtf8());
    }
    std::vector<std::string_view> fields;
    for (const QByteArray& t : texts) fields.emplace_back(t.constData(), size_t(t.size()));
    raf::geo::PairsRead read;
    std::optional<geodesy::CommonPoint> p = raf::geo::CommonPointOf(fields, three_d, 0, read);
    if (!p) {
      static const char* const kTitles[] = {"", "N", "E", "Z", "N'", "E'", "Z'"};
      const int column = three_d ? int(read.field) - 1
                                 : std::vector<int>{kPairName, kN, kE, kN2, kE2}[read.field - 1];
      Say(tr("公共点第%1行的%2“%3”不是数字。")
              .arg(r + 1)
              .arg(column == kPairName ? tr("点名") : QString::fromLatin1(kTitles[column]),
                   Utf8(read.value)));
      pairs_->setCurrentCell(r, column);
      return std::nullopt;
    }
    pairs.push_back(std::move(*p));
  }
  return pairs;
}

void CoordinateTransformDialog::FitClicked() {
  fit_.reset();
  save_parameters_->setEnabled(false);
  parameters_->setRowCount(0);
  rms_->clear();
  for (int r = 0; r < pairs_->rowCount(); ++r) {
    for (int c = kVn; c <= kV; ++c) delete pairs_->takeItem(r, c);
  }
  const std::optional<std::vector<geodesy::CommonPoint>> pairs = GridPairs();
  if (!pairs) return;
  const geodesy::Model model = ChosenModel();
  geodesy::Fit fit = geodesy::FitTransform(model, *pairs);
  if (!fit.ok) {
    switch (fit.fault) {
      case geodesy::FitFault::kTooFewPairs:
        Say(tr("公共点太少：%1至少需要%2个，现有%3个。")
                .arg(model_->currentText())
                .arg(geodesy::MinimumPairs(model))
                .arg(pairs->size()));
        break;
      case geodesy::FitFault::kNotFixed:
        Say(tr("公共点无法确定参数：它们重合或位于一条直线上。"));
        break;
      default:
        Say(tr("无法计算参数：%1").arg(Utf8(fit.error)));
        break;
    }
    return;
  }
  fit_ = std::move(fit);
  ShowFit();
}

void CoordinateTransformDialog::ShowFit() {
  const geodesy::Transform& t = fit_->transform;
  const auto names = geodesy::ParameterNames(t.model);
  const auto units = geodesy::ParameterUnits(t.model);
  parameters_->setRowCount(int(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    const QString unit = QString::fromUtf8(units[i].data(), qsizetype(units[i].size()));
    SetCell(parameters_, int(i), 0,
            ParameterTitle(t.model, i) +
                (unit.isEmpty() ? QString() : QStringLiteral(" (") + unit + QStringLiteral(")")));
    SetCell(parameters_, int(i), 1, Utf8(raf::geo::FixedText(t.p[i], unit.isEmpty() ? 12 : 4)));
  }
  parameters_->resizeColumnToContents(0);
  // The residuals beside their pairs, the grid's filled rows in order; those
  // of the seven-parameter model are of geocentric X and Y (v in space).
  const bool seven = t.model == geodesy::Model::kSeven;
  pairs_->setHorizontalHeaderItem(
      kVn, new QTableWidgetItem(seven ? QStringLiteral("vX") : QStringLiteral("vN")));
  pairs_->setHorizontalHeaderItem(
      kVe, new QTableWidgetItem(seven ? QStringLiteral("vY") : QStringLiteral("vE")));
  QStringList outliers;
  size_t next = 0;
  for (int r = 0; r < pairs_->rowCount() && next < fit_->residuals.size(); ++r) {
    bool any = false;
    for (int c = kPairName; c <= kZ2; ++c) any = any || !Cell(pairs_, r, c).isEmpty();
    if (!any) continue;
    const geodesy::Residual& v = fit_->residuals[next++];
    SetCell(pairs_, r, kVn, Utf8(raf::geo::FixedText(v.v[0], 4)), true);
    SetCell(pairs_, r, kVe, Utf8(raf::geo::FixedText(v.v[1], 4)), true);
    SetCell(pairs_, r, kV, Utf8(raf::geo::FixedText(v.length, 4)), true);
    if (v.outlier) {
      outliers << Utf8(v.name);
      for (int c = kPairName; c <= kV; ++c) {
        if (QTableWidgetItem* item = pairs_->item(r, c)) item->setForeground(QColor(Qt::red));
      }
      pairs_->item(r, kV)->setToolTip(tr("残差超过3倍中误差"));
    }
  }
  FitColumns();
  rms_->setText(tr("中误差 %1 m").arg(Utf8(raf::geo::FixedText(fit_->rms, 4))));
  save_parameters_->setEnabled(true);
  if (outliers.isEmpty()) {
    Say(tr("已计算%1，%2个公共点。").arg(model_->currentText()).arg(fit_->residuals.size()), false);
  } else {
    Say(tr("残差超过3倍中误差的点：%1").arg(outliers.join(QStringLiteral("、"))));
  }
}

void CoordinateTransformDialog::SaveParametersClicked() {
  if (!fit_ || !fit_->ok) return;
  FileDialogSpec spec;
  spec.title = tr("保存参数");
  spec.filter = ParameterFilter();
  spec.default_suffix = QStringLiteral("txt");
  spec.directory = CoordinateDialogFolder();
  spec.confirm_overwrite = true;
  int index = 1;
  const QString path = prompts_.SaveFile(this, spec, index);
  if (path.isEmpty()) return;
  const raf::ReplaceResult written = raf::ReplaceFileAtomically(
      path.toStdString(), geodesy::WriteParameterFile(fit_->transform, &*fit_));
  if (!written.ok) {
    Say(tr("无法保存参数文件%1，原有文件保持不变。").arg(QDir::toNativeSeparators(path)));
    return;
  }
  Say(tr("参数已保存到%1。").arg(QDir::toNativeSeparators(path)), false);
}

QString TransformGrid(QWidget* parent, Prompts& prompts, PointGrid& grid) {
  grid.FinishEditing();
  GridRows rows = grid.Model().Rows();
  if (!rows.ok) {
    grid.RefuseRow(QCoreApplication::translate("rafui::CoordinateTransformDialog",
                                               "第%1行含有代码页936无法表示的字符，无法转换！")
                       .arg(rows.bad_row + 1),
                   rows.bad_row, kNameColumn);
    return {};
  }
  QString done;
  if (!TransformRows(parent, prompts, rows.rows, &done)) return {};
  grid.Model().SetRows(rows.rows);
  return done;
}

bool TransformRows(QWidget* parent, Prompts& prompts, std::vector<raf::PointRow>& rows,
                   QString* done) {
  CoordinateTransformDialog dialog(prompts, rows, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  rows = dialog.Rows();
  if (done != nullptr) *done = dialog.Done();
  return true;
}

bool ProjectGeographicList(QWidget* parent, Prompts& prompts, std::string cp936_text,
                           std::vector<raf::ImportRow>& rows, QString& done) {
  CoordinateTransformDialog dialog(prompts, {}, parent);
  dialog.SetGeographicList(std::move(cp936_text));
  if (dialog.exec() != QDialog::Accepted) return false;
  rows = dialog.ListRows();
  done = dialog.Done();
  return true;
}

}  // namespace rafui
