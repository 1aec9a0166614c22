// 坐标转换: the rows of a point grid converted, as the coordinate edit and
// point output windows hand them over, in one of three ways, each a page:
//   投影      from one CRS to another (short names or whatever PROJ takes),
//             or to a Gauss-Kruger zone given by its central meridian;
//   参数文件  the transformation of a parameter file `raf transform fit`
//             wrote (or 保存参数 below);
//   公共点    a transformation fitted from common points typed, pasted or
//             read from a file: 计算 shows each parameter, each pair's
//             residuals and the RMS, the pairs past three times it in red;
//             保存参数 writes its parameter file, replacing it atomically.
// 应用 converts the rows with the page's choice; the dialog closes with the
// rows converted, or stays open saying in its notice line which row failed
// and why, the rows unchanged. Nothing here touches the card: the window
// that opened it stores or writes the rows as it always does.
// Opened over a list of latitudes and longitudes (ProjectGeographicList)
// it has its projection page only: the list is read by the reader raf's
// --from geographic uses (geodesy/geographic_list.h) with the source and
// target chosen there, and 应用 gives its points projected.
// The conversions are those of raf (geodesy/point_conversion.h).
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "geodesy/fit.h"
#include "geodesy/projection.h"
#include "interchange/delimited_points.h"
#include "interchange/point_row.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace rafui {

class PointGrid;
class Prompts;

class CoordinateTransformDialog : public QDialog {
  Q_OBJECT

 public:
  // rows: the grid's rows, texts in code page 936.
  CoordinateTransformDialog(Prompts& prompts, std::vector<raf::PointRow> rows,
                            QWidget* parent = nullptr);

  // After 应用: the rows converted, and what was done (the report line of a
  // projection, the transformation's model otherwise).
  const std::vector<raf::PointRow>& Rows() const { return rows_; }
  const QString& Done() const { return done_; }

  // The dialog over a file of latitudes and longitudes instead of a grid:
  // cp936_text is the file's text in code page 936. Only the projection
  // page is offered, the source set to the list's geographic CRS
  // (CGCS2000, editable), the target left for the user to choose; 应用
  // reads the list projected into it, its rows then ListRows().
  void SetGeographicList(std::string cp936_text);
  const std::vector<raf::ImportRow>& ListRows() const { return list_rows_; }

  // What a projection did, in the window's words with the CRS names as
  // PROJ gives them: "读入CGCS2000的纬度、经度，写出CGCS2000 / 3-degree
  // Gauss-Kruger CM 114E的N、E".
  static QString ProjectionDone(const raf::geo::Crs& from, const raf::geo::Crs& to);

  // The common points grid's columns.
  enum PairColumn { kPairName, kN, kE, kZ, kN2, kE2, kZ2, kVn, kVe, kV, kPairColumns };
  static constexpr int kProjectionPage = 0, kParameterPage = 1, kFitPage = 2;

 public slots:
  void ApplyClicked();            // 应  用
  void CentralMeridianClicked();  // 按中央子午线
  void OpenParametersClicked();   // 打开参数文件
  void PastePairsClicked();       // 粘贴
  void LoadPairsClicked();        // 读取文件
  void FitClicked();              // 计  算
  void SaveParametersClicked();   // 保存参数

 private:
  void BuildProjectionPage();
  void BuildParameterPage();
  void BuildFitPage();
  void Say(const QString& text, bool failure = true);
  QString ParameterFilter() const;
  // The file the user picks in an open dialog, its bytes; none when the
  // dialog was cancelled or the file cannot be read (said).
  std::optional<std::string> ReadChosenFile(const QString& title, const QString& filter,
                                            QString& path);
  bool ApplyProjection();
  // 应用 over a list: the list read projected, or the failure said.
  bool ApplyToList(const raf::geo::Projection& projection);
  bool ApplyTransform(const raf::geodesy::Transform& t);
  // The common points of the grid, or none (the failure said).
  std::optional<std::vector<raf::geodesy::CommonPoint>> GridPairs();
  // Text (a file's bytes, the clipboard) into the grid of common points.
  void ShowPairs(const QByteArray& bytes);
  void ShowFit();
  raf::geodesy::Model ChosenModel() const;
  // The model as the window names it: 四参数, 六参数仿射, 七参数.
  static QString ModelText(raf::geodesy::Model model);
  // A parameter as the window names it: 北向平移, 旋转角, ... (the
  // affine coefficients by their symbols a0 ... b2).
  static QString ParameterTitle(raf::geodesy::Model model, size_t index);
  // The common points' columns widened to show every number whole.
  void FitColumns();

  Prompts& prompts_;
  std::vector<raf::PointRow> rows_;
  QString done_;
  std::optional<std::string> list_text_;  // set over a list of latitudes and longitudes
  std::vector<raf::ImportRow> list_rows_;
  std::optional<raf::geodesy::Transform> file_transform_;
  std::optional<raf::geodesy::Fit> fit_;

  QTabWidget* pages_;             // TransformPages
  QComboBox* source_crs_;         // SourceCrs
  QComboBox* target_crs_;         // TargetCrs
  QLineEdit* central_meridian_;   // CentralMeridian
  QComboBox* zone_width_;         // ZoneWidth: 3° or 6°
  QPushButton* meridian_button_;  // MeridianButton
  QCheckBox* dd_mmss_;            // DdMmSs: angles written dd.mmss
  QLabel* axis_note_;           // how the grid's N and E columns hold latitude and longitude
  QLabel* projection_state_;  // ProjectionState: 本版本不支持投影 in a build without PROJ
  QPushButton* open_parameters_;  // OpenParameters
  QLabel* parameter_text_;        // ParameterText
  QTableWidget* pairs_;           // CommonPoints
  QPushButton* paste_pairs_;      // PastePairs
  QPushButton* load_pairs_;       // LoadPairs
  QComboBox* model_;              // FitModel: 四参数, 六参数仿射, 七参数
  QPushButton* fit_button_;       // FitButton
  QTableWidget* parameters_;      // FitParameters
  QLabel* rms_;                   // FitRms
  QPushButton* save_parameters_;  // SaveParameters
  QLabel* notice_;                // TransformNotice
  QPushButton* apply_button_;     // ApplyButton
  QPushButton* cancel_button_;    // CancelButton
};

// The dialog over rows; true with rows and done replaced when 应用 converted
// them, false (nothing changed) when it was cancelled.
bool TransformRows(QWidget* parent, Prompts& prompts, std::vector<raf::PointRow>& rows,
                   QString* done = nullptr);
// 坐标转换 of a window's grid: its rows (a cell being edited as it shows)
// through the dialog, back into the grid when 应用 converted them; a text
// code page 936 cannot hold refuses it on its row. What was done, or
// empty when nothing was.
QString TransformGrid(QWidget* parent, Prompts& prompts, PointGrid& grid);
// The dialog over a list of latitudes and longitudes (SetGeographicList):
// true with rows and done set when 应用 read it projected, false when it
// was cancelled.
bool ProjectGeographicList(QWidget* parent, Prompts& prompts, std::string cp936_text,
                           std::vector<raf::ImportRow>& rows, QString& done);

}  // namespace rafui
