/*
 * Builds the fixed main window and links its widgets to a StripWorkspace, which holds the
 * readings, the results and the commands. Typing in a reading box goes into the workspace's table,
 * and a button click runs a command; changes come back through listeners that write the boxes and
 * enable the method buttons. The strip-file actions reach the file-name box, folder, title and
 * lists through the window's own methods. Choosing a drive moves the folder list, which in turn
 * moves the file list. The constructor creates the widgets in a fixed order, since later steps use
 * what earlier ones made.
 */
#include "ui/form1.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <optional>

#include "plot/image_canvas.h"
#include "plot/plot_font.h"
#include "strip/message_service.h"
#include "strip/strip_format.h"
#include "ui/file_browser.h"
#include "ui/fonts.h"
#include "ui/plot_area.h"
#include "ui/wrapping_button.h"

namespace densilab {
namespace {

// A twip is 1/1440 inch, so 15 of them make a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

QRect TwipsRect(int left, int top, int width, int height) {
  // Whole-number division drops a remainder, so places are best kept to multiples of 15: 615 by
  // 345 twips gives 41 by 23 pixels.
  return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
          height / kTwipsPerPixel};
}

void SetColours(QWidget* widget, QPalette::ColorRole textRole, QColor text,
                QPalette::ColorRole backgroundRole = QPalette::NoRole, QColor background = {}) {
  // Starting from the widget's own palette keeps the roles not named here. Labels take their text
  // colour from WindowText, line edits from Text and Base.
  QPalette palette = widget->palette();
  palette.setColor(textRole, text);
  if (backgroundRole != QPalette::NoRole) palette.setColor(backgroundRole, background);
  widget->setPalette(palette);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

const QColor kBlue(0, 0, 255);

// The result grid's rows from top to bottom, each beside its method's button.
struct GridRow {
  // In twips, and equal to the top of the same method's button in kButtons, so the two must move
  // together.
  int top;
  MethodResult fields;
};
constexpr GridRow kGridRows[] = {
    {5880, kMethod1}, {6240, kMethod2}, {6600, kMethod4}, {6960, kMethod6}, {7320, kMethod5},
};

using Command = StripWorkspace::Command;

// Every push button of the window: its name, caption, place (twips), face,
// and what a click does. FIN alone has no workspace command: it closes.
struct WindowButton {
  const char* name;
  const char* caption;
  int left, top, width, height;
  bool faceB;  // the bold 8.25 face of the command column, else 9.75
  std::optional<Command> command;
};
// CreateButtons takes the first kMethodButtonCount rows as the method buttons, so those six must
// stay in front.
constexpr WindowButton kButtons[] = {
    {"Command1", "<1<", 2040, 5880, 1335, 375, false, Command::NeighbourSteps},
    {"Command2", "0.45-2.20", 2040, 6240, 1335, 375, false, Command::FixedDensities},
    {"Command9", "IC=IV+4", 2040, 6600, 1335, 375, false, Command::FourSteps},
    {"Command11", "D2.0 - D1.0", 2040, 6960, 1335, 375, false, Command::GrossDensities},
    {"Command10", "D2.2 - D1.2", 2040, 7320, 1335, 375, false, Command::NetDensities},
    {"Command3", "Grad.med.", 5400, 7320, 1215, 375, false, Command::AverageGradient},
    {"Command13", "Copiar gráfica", 10800, 240, 855, 495, true, Command::CopyGraph},
    {"Command12", "Grabar gráfica", 10800, 840, 855, 495, true, Command::SaveGraph},
    {"Command8", "Dibujar gráfica", 10800, 1800, 855, 495, true, Command::DrawCurve},
    {"Command4", "Borrar gráfica", 10800, 2400, 855, 495, true, Command::EraseGraph},
    {"Command7", "Limpiar Datos", 10800, 4320, 855, 495, true, Command::Clear},
    {"Command15", "Calcula", 10800, 4920, 855, 495, true, Command::Calculate},
    {"fin", "FIN", 10800, 6120, 855, 495, true, std::nullopt},
    {"Command14", "CARGAR + cálculos", 7680, 7080, 1215, 495, true, Command::LoadAndCalculate},
    {"Command6", "CARGAR", 9000, 7080, 975, 495, true, Command::Load},
    {"Command5", "GRABAR", 10080, 7080, 975, 495, true, Command::Save},
};
// The six method buttons share one enabled state.
constexpr std::size_t kMethodButtonCount = 6;

}  // namespace

Form1::Form1(Form1Services services) : services_(services) {
  setObjectName(QStringLiteral("Form1"));
  // All four services are required; startFolder may be empty.
  Q_ASSERT(services_.messages && services_.files && services_.graph && services_.volumes);

  setWindowTitle(QStringLiteral("Densilab"));
  setWindowIcon(QIcon(QStringLiteral(":/densilab.png")));
  // The layout is fixed: the client area is 11700 x 7800 twips, at the
  // top-left of the screen.
  setGeometry(75 / kTwipsPerPixel, 360 / kTwipsPerPixel, 11700 / kTwipsPerPixel,
              7800 / kTwipsPerPixel);
  // The same 11700 by 7800 twips in pixels, so both sizes must change together.
  setFixedSize(780, 520);

  // The workspace needs the plot area's size, and the columns, grid and buttons take their first
  // texts and states from the workspace. BindModel and ConnectLists need the widgets they join,
  // and SetFocusOrder finds its widgets by name, so it comes after all of them.
  CreatePlotArea();
  CreateWorkspace();
  CreateReadingColumn();
  CreateResultGrid();
  CreateButtons();
  CreateFileArea();
  BindModel();
  ConnectLists();
  SetFocusOrder();
  valor_[0]->setFocus();
}

Form1::~Form1() = default;

QLabel* Form1::NewLabel(const char* name, const QString& caption, int left, int top, int width,
                        int height, Qt::Alignment alignment) {
  return NewLabel(name, caption, left, top, width, height, alignment, FontA());
}

// Each control gets its font before its text, so the text is laid out once.
QLabel* Form1::NewLabel(const char* name, const QString& caption, int left, int top, int width,
                        int height, Qt::Alignment alignment, const QFont& font) {
  auto* label = new QLabel(this);
  label->setFont(font);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(TwipsRect(left, top, width, height));
  label->setAlignment(alignment | Qt::AlignTop);
  label->setText(caption);
  return label;
}

void Form1::CreateReadingColumn() {
  const QColor tooltipText = palette().color(QPalette::ToolTipText);
  SetColours(NewLabel("Label1", QStringLiteral("paso"), 240, 0, 615, 255, Qt::AlignLeft),
             QPalette::WindowText, tooltipText);
  NewLabel("Label2", QStringLiteral("DO"), 840, 0, 375, 255, Qt::AlignHCenter);
  NewLabel("Label3", QStringLiteral("log"), 1440, 0, 375, 255, Qt::AlignLeft);

  auto* line = new QWidget(this);
  line->setObjectName(QStringLiteral("Line1"));
  line->setGeometry(120 / kTwipsPerPixel, 240 / kTwipsPerPixel - 1, 1680 / kTwipsPerPixel, 2);
  line->setAutoFillBackground(true);
  SetColours(line, QPalette::Window, palette().color(QPalette::WindowText));

  // Boxes are 360 twips, or 24 pixels, apart and 23 high, which leaves a one-pixel gap. The last
  // starts at 240 + 360 * 20 = 7440 twips, pixel 496, and ends at 519 of the window's 520.
  for (int row = 1; row <= ReadingTable::kRows; ++row) {
    const auto i = static_cast<std::size_t>(row - 1);
    const QString index = QString::number(row);
    const QString stepName = QStringLiteral("step(%1)").arg(index);
    // Row 1 has a wider, taller label in the smaller face that may wrap; the others start 120
    // twips below the top of their box.
    QLabel* step = row == 1
                       ? NewLabel("", Q(ReadingTable::StepCaption(row)), 120, 240, 495, 375,
                                  Qt::AlignRight, FontB())
                       : NewLabel("", Q(ReadingTable::StepCaption(row)), 240, 360 * row, 375, 255,
                                  Qt::AlignRight);
    step->setObjectName(stepName);
    if (row == 1) step->setWordWrap(true);
    SetColours(step, QPalette::WindowText, row == 1 ? kBlue : tooltipText);

    QLabel* logE = NewLabel("", Q(ReadingTable::LogExposureCaption(row)), 1320, 360 * row, 495,
                            255, Qt::AlignRight);
    logE->setObjectName(QStringLiteral("logE(%1)").arg(index));
    if (row == 1) SetColours(logE, QPalette::WindowText, kBlue);

    auto* box = new QLineEdit(this);
    box->setFont(FontA());
    box->setObjectName(QStringLiteral("valor(%1)").arg(index));
    box->setGeometry(TwipsRect(720, 240 + 360 * (row - 1), 615, 345));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaxLength(32767);  // QLineEdit's own ceiling
    box->setText(Q(workspace_->Table().Reading(row)));
    if (row == 1) SetColours(box, QPalette::Text, kBlue, QPalette::Base, QColor(192, 255, 255));
    valor_[i] = box;
  }
}

void Form1::CreatePlotArea() {
  grafica_ = new PlotArea(this);
  grafica_->setObjectName(QStringLiteral("grafica"));
  grafica_->setGeometry(TwipsRect(1920, 0, 8775, 5655));
}

void Form1::CreateResultGrid() {
  NewLabel("Label10", QStringLiteral("I V"), 3360, 5640, 735, 255, Qt::AlignHCenter);
  NewLabel("Label5", QStringLiteral("Paso"), 4080, 5640, 495, 255, Qt::AlignHCenter);
  NewLabel("Label11", QStringLiteral("I C"), 4680, 5640, 735, 255, Qt::AlignHCenter);

  auto newBox = [this](ResultField field, int left, int top, int width, Qt::Alignment align) {
    auto* box = new QLineEdit(this);
    box->setFont(FontA());
    // SetFocusOrder finds the box by this name, so its strings must match what FieldName returns.
    box->setObjectName(Q(std::string(FieldName(field))));
    box->setGeometry(TwipsRect(left, top, width, 375));
    box->setReadOnly(true);
    // The limit cuts texts set by the program as well as typed ones, so FieldCapacity bounds what
    // a result can show.
    box->setMaxLength(static_cast<int>(FieldCapacity(field)));
    box->setAlignment(align | Qt::AlignVCenter);
    box->setText(Q(workspace_->Results().Text(field)));
    // The result listener in BindModel uses the same index and expects a box there, so a field
    // without one must not be reported.
    resultBoxes_[static_cast<std::size_t>(field)] = box;
    return box;
  };
  for (const GridRow& row : kGridRows) {
    QLineEdit* iv = newBox(row.fields.iv, 3360, row.top, 615, Qt::AlignRight);
    QLineEdit* paso = newBox(row.fields.paso, 4080, row.top, 495, Qt::AlignHCenter);
    QLineEdit* ic = newBox(row.fields.ic, 4680, row.top, 615, Qt::AlignRight);
    if (row.fields.ic == ResultField::Ic5) {
      for (QLineEdit* box : {iv, paso, ic}) {
        SetColours(box, QPalette::Text, QColor(0, 64, 0), QPalette::Base, QColor(192, 255, 192));
      }
    }
  }
  QLineEdit* ic3 = newBox(ResultField::Ic3, 6600, 7320, 735, Qt::AlignHCenter);
  SetColours(ic3, QPalette::Text, QColor(128, 0, 0), QPalette::Base, QColor(255, 192, 192));
}

void Form1::CreateButtons() {
  std::size_t methods = 0;
  for (const WindowButton& design : kButtons) {
    auto* button = new WrappingButton(design.faceB ? FontB() : FontA(),
                                      QString::fromUtf8(design.caption), this);
    button->setObjectName(QString::fromLatin1(design.name));
    button->setGeometry(TwipsRect(design.left, design.top, design.width, design.height));
    if (design.command) {
      const Command command = *design.command;
      connect(button, &QPushButton::clicked, this, [this, command] { workspace_->Run(command); });
    } else {
      connect(button, &QPushButton::clicked, this, &QWidget::close);
    }
    if (methods < kMethodButtonCount) {
      // The listener reports later changes, so the starting state has to be read from the model
      // here.
      button->setEnabled(workspace_->Buttons().Enabled());
      methodButtonWidgets_[methods++] = button;
    }
  }
}

void Form1::CreateFileArea() {
  // The drive list keeps a reference to the volume source, which must outlive it.
  drive1_ = new DriveList(*services_.volumes, this);
  drive1_->setObjectName(QStringLiteral("Drive1"));
  drive1_->setGeometry(TwipsRect(5520, 5640, 2175, 315));

  dir1_ = new DirectoryList(this);
  dir1_->setObjectName(QStringLiteral("Dir1"));
  dir1_->setGeometry(TwipsRect(5520, 6000, 2175, 990));

  file1_ = new FileList(this);
  file1_->setObjectName(QStringLiteral("File1"));
  file1_->setGeometry(TwipsRect(7680, 5640, 3015, 1065));

  text1_ = new QLineEdit(this);
  text1_->setFont(FontB());
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setGeometry(TwipsRect(7680, 6720, 3015, 285));
  text1_->setMaxLength(32767);
  SetColours(text1_, QPalette::Text, QColor(128, 0, 0), QPalette::Base, QColor(255, 224, 192));

  // Connected before the first SetPath below, so that the starting folder fills the file list too.
  connect(dir1_, &DirectoryList::pathChanged, file1_, &FileList::SetPath);
  // The lists start on the program's current folder; should it not be
  // listable, on the home folder or the root, so that every strip path
  // always has a folder.
  const QString start = services_.startFolder.isEmpty() ? QDir::currentPath() : services_.startFolder;
  for (const QString& folder : {start, QDir::homePath(), QStringLiteral("/")}) {
    // SetPath changes nothing when it fails, so the first folder that can be listed wins.
    if (dir1_->SetPath(folder)) break;
  }
  drive1_->ChooseDriveOf(dir1_->Path());
}

void Form1::CreateWorkspace() {
  // The drawing surface leaves out the border on both sides: the plot area's 585 by 377 pixels
  // each lose twice kBorder.
  const QSize inner = grafica_->size() - QSize(2 * PlotArea::kBorder, 2 * PlotArea::kBorder);
  // The window passes itself on before text1_ and dir1_ exist, so no command that asks for the
  // file name or folder may run until CreateFileArea is done.
  workspace_ = std::make_unique<StripWorkspace>(
      *this, WorkspaceServices{*services_.messages, *services_.files, *services_.graph},
      PlotSurface{inner, qApp->devicePixelRatio(), palette().color(QPalette::Base), PlotFont()});
  workspace_->SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
  grafica_->SetCanvas(&workspace_->Canvas());
}

void Form1::BindModel() {
  ReadingTable& table = workspace_->Table();
  // textEdited follows the user's edits and not setText, so a text written by the listener below
  // does not run back into the table.
  for (std::size_t i = 0; i < valor_.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // A pasted line break shows as a space in the one-line box, so the
    // table holds that space too; a pasted NUL is dropped.
    connect(valor_[i], &QLineEdit::textEdited, this, [this, row](const QString& text) {
      workspace_->Table().SetReading(row, SingleLineText(text.toStdString()));
    });
  }
  table.SetChangeListener([this, &table](int row) {
    QLineEdit* box = valor_[static_cast<std::size_t>(row - 1)];
    const QString text = Q(table.Reading(row));
    // When the change began with typing in this box, the text already matches; setting it again
    // would move the cursor.
    if (box->text() == text) return;
    const int cursor = box->cursorPosition();
    box->setText(text);
    // setText puts the cursor at the end; the user's place is restored, held within the new text:
    // place 5 in a text cut to 3 becomes 3.
    if (box->hasFocus()) box->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
  });
  workspace_->Results().SetChangeListener([this](ResultField field) {
    resultBoxes_[static_cast<std::size_t>(field)]->setText(
        Q(workspace_->Results().Text(field)));
  });
  workspace_->Buttons().SetChangeListener([this](bool enabled) {
    for (QPushButton* button : methodButtonWidgets_) button->setEnabled(enabled);
  });
}

void Form1::ConnectLists() {
  connect(drive1_, &DriveList::driveChanged, this, &Form1::DriveChanged);
  connect(file1_, &FileList::fileClicked, text1_, &QLineEdit::setText);
  connect(file1_, &FileList::fileDoubleClicked, this, [this](const QString& name) {
    // The load takes the name from the file-name box, so the box is set before the command runs.
    text1_->setText(name);
    workspace_->Run(Command::LoadAndCalculate);
  });
}

void Form1::DriveChanged(const QString& root) {
  if (dir1_->SetPath(root)) return;
  services_.messages->Show(
      {"La unidad no esta preparada", "Drive no preparado", MessageIcon::Exclamation});
  // The old folder is still current. Reading the drives again shows those that came or went, and
  // keeps the failed one chosen.
  drive1_->Refresh();
}

void Form1::SetFocusOrder() {
  QStringList order = {"Command1", "valor(1)", "iv1", "ic1", "grafica"};
  // Readings 2 to 21 follow the plot as one run; the end must match ReadingTable::kRows.
  for (int row = 2; row <= 21; ++row) order << QStringLiteral("valor(%1)").arg(row);
  order << QStringList{"ic2",   "iv2",      "Command2", "ic3",       "Command3",  "Command4",
                       "Command5", "Command6", "Command7", "Command8", "Command9", "iv4",
                       "ic4",   "ic5",      "iv5",      "Command10", "Dir1",      "File1",
                       "Text1", "Command11", "iv6",     "ic6",       "paso1",     "paso2",
                       "paso4", "paso5",    "paso6",    "Command12", "Command13", "Drive1",
                       "Command14", "Command15", "fin"};
  QWidget* previous = nullptr;
  for (const QString& name : order) {
    // Each name must belong to a widget made earlier, as findChild gives null for an unknown one
    // and the result is used at once.
    auto* widget = findChild<QWidget*>(name);
    // Plain widgets take no focus by default, and Tab passes over those that do not accept it.
    widget->setFocusPolicy(Qt::StrongFocus);
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
}

void Form1::paintEvent(QPaintEvent*) {
  // The design's background picture: one white pixel at the top-left corner.
  QPainter painter(this);
  painter.setPen(Qt::white);
  painter.drawPoint(0, 0);
}

// The strip-file actions read the widget at the moment of the call, so a name typed just before a
// command counts.
std::string Form1::FileName() const { return text1_->text().toStdString(); }

void Form1::SetFileName(const std::string& name) { text1_->setText(Q(name)); }

std::string Form1::Directory() const { return dir1_->Path().toStdString(); }

void Form1::SetTitle(const std::string& title) { setWindowTitle(Q(title)); }

void Form1::RefreshLists() {
  // Refreshing the folder list raises no pathChanged, so the file list needs a refresh of its own.
  dir1_->Refresh();
  file1_->Refresh();
}

}  // namespace densilab
