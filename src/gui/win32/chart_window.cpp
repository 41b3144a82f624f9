#include "gui/win32/chart_window.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gui/chart_layout.h"
#include "gui/win32/text.h"

namespace kestrova::gui::win32 {
namespace {

// Tools of the description: the four strips around the plot. The bars'
// tools take the numbers from 0 up.
constexpr UINT_PTR kAroundTools = 1u << 20;

struct ChartState {
  Chart chart;
  HFONT font = nullptr;
  int text_height = 11;  // pixels, from the font
  HWND tooltip = nullptr;
  std::vector<UINT_PTR> tools;
};

ChartState* StateOf(HWND chart) {
  return reinterpret_cast<ChartState*>(GetWindowLongPtrW(chart, GWLP_USERDATA));
}

// The layout at the window's size, measured in its font on `dc`.
ChartLayout LayoutOf(HWND chart, HDC dc, const ChartState& state) {
  RECT client;
  GetClientRect(chart, &client);
  HGDIOBJ old = SelectObject(dc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
  ChartLayout layout = LayOutChart(
      state.chart, client.right, client.bottom, state.text_height, [dc](std::string_view text) {
        const std::wstring wide = Widen(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
      });
  SelectObject(dc, old);
  return layout;
}

COLORREF Blend(COLORREF a, COLORREF b, int percent_of_a) {
  const auto mix = [&](int x, int y) {
    return (x * percent_of_a + y * (100 - percent_of_a)) / 100;
  };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

void Fill(HDC dc, const Rect& rect, COLORREF color) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const RECT area{rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// The system's colours, so a high-contrast or dark scheme draws its own.
void Paint(HWND chart, HDC dc, const ChartState& state) {
  RECT client;
  GetClientRect(chart, &client);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF text = GetSysColor(IsWindowEnabled(chart) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  Fill(dc, {0, 0, client.right, client.bottom}, face);
  const ChartLayout layout = LayoutOf(chart, dc, state);
  for (int line : layout.tick_lines) {
    Fill(dc, {layout.plot.left, line, layout.plot.width, 1}, Blend(text, face, 30));
  }
  const COLORREF bar_color = state.chart.bar_color
                                 ? RGB(state.chart.bar_color->red, state.chart.bar_color->green,
                                       state.chart.bar_color->blue)
                                 : GetSysColor(COLOR_HIGHLIGHT);
  for (const Rect& bar : layout.bars) Fill(dc, bar, bar_color);
  // The faint tops: the bar's colour halfway to the background.
  for (const Rect& part : layout.faint) Fill(dc, part, Blend(bar_color, face, 45));
  HGDIOBJ old = SelectObject(dc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, text);
  SetBkMode(dc, TRANSPARENT);
  for (const ChartText& label : layout.texts) {
    const std::wstring wide = Widen(label.text);
    RECT area{label.rect.left, label.rect.top, label.rect.left + label.rect.width,
              label.rect.top + label.rect.height};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &area,
              DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP | DT_LEFT | DT_TOP);
  }
  SelectObject(dc, old);
}

// Painted off screen, then copied at once: no flicker on a recompute.
void PaintBuffered(HWND chart, const ChartState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(chart, &paint);
  RECT client;
  GetClientRect(chart, &client);
  HDC buffer = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(buffer, bitmap);
  Paint(chart, buffer, state);
  BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
  SelectObject(buffer, old);
  DeleteObject(bitmap);
  DeleteDC(buffer);
  EndPaint(chart, &paint);
}

void AddTool(HWND chart, ChartState& state, UINT_PTR id, const Rect& rect,
             const std::string& text) {
  if (rect.width <= 0 || rect.height <= 0 || text.empty()) return;
  std::wstring wide = Widen(text);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = chart;
  tool.uId = id;
  tool.rect = {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
  tool.lpszText = wide.data();
  SendMessageW(state.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  state.tools.push_back(id);
}

// One tool per bar's column, and the description around the plot.
void UpdateTools(HWND chart, ChartState& state) {
  if (state.tooltip == nullptr) {
    state.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                    WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, chart, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  }
  // About 400 pixels at 96 dpi, growing with the dpi as the text does.
  SendMessageW(state.tooltip, TTM_SETMAXTIPWIDTH, 0, state.text_height * 36);
  for (UINT_PTR id : state.tools) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = chart;
    tool.uId = id;
    SendMessageW(state.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  state.tools.clear();
  HDC screen = GetDC(nullptr);
  const ChartLayout layout = LayoutOf(chart, screen, state);
  ReleaseDC(nullptr, screen);
  for (size_t i = 0; i < layout.columns.size(); ++i) {
    AddTool(chart, state, i, layout.columns[i], state.chart.bars[i].tooltip);
  }
  RECT client;
  GetClientRect(chart, &client);
  const Rect& plot = layout.plot;
  const int bottom = plot.top + plot.height;
  const int right = plot.left + plot.width;
  const Rect around[] = {{0, 0, client.right, plot.top},
                         {0, bottom, client.right, client.bottom - bottom},
                         {0, plot.top, plot.left, plot.height},
                         {right, plot.top, client.right - right, plot.height}};
  for (UINT_PTR k = 0; k < 4; ++k) {
    AddTool(chart, state, kAroundTools + k, around[k], state.chart.description);
  }
}

LRESULT CALLBACK ChartProc(HWND chart, UINT message, WPARAM wparam, LPARAM lparam) {
  ChartState* state = StateOf(chart);
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(chart, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ChartState));
      break;
    case WM_DESTROY:
      if (state->tooltip != nullptr) DestroyWindow(state->tooltip);
      state->tooltip = nullptr;
      break;
    case WM_NCDESTROY:
      delete state;
      SetWindowLongPtrW(chart, GWLP_USERDATA, 0);
      break;
    case WM_PAINT:
      PaintBuffered(chart, *state);
      return 0;
    case WM_PRINTCLIENT:
      Paint(chart, reinterpret_cast<HDC>(wparam), *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_SIZE:
      if (state->tooltip != nullptr) UpdateTools(chart, *state);
      InvalidateRect(chart, nullptr, FALSE);
      return 0;
    case WM_SETFONT: {
      state->font = reinterpret_cast<HFONT>(wparam);
      LOGFONTW font{};
      if (state->font != nullptr && GetObjectW(state->font, sizeof font, &font)) {
        state->text_height = std::abs(font.lfHeight);
      }
      if (state->tooltip != nullptr) UpdateTools(chart, *state);
      if (LOWORD(lparam)) InvalidateRect(chart, nullptr, FALSE);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_ENABLE:
      InvalidateRect(chart, nullptr, FALSE);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(chart, message, wparam, lparam);
}

}  // namespace

const wchar_t* ChartClassName() {
  static const wchar_t* const name = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = ChartProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = L"KestrovaChart";
    RegisterClassExW(&window_class);
    return L"KestrovaChart";
  }();
  return name;
}

void SetChartContent(HWND chart, const Chart& content) {
  ChartState* state = StateOf(chart);
  if (state == nullptr) return;
  state->chart = content;
  SetWindowTextW(chart, Widen(content.description).c_str());
  UpdateTools(chart, *state);
  InvalidateRect(chart, nullptr, FALSE);
}

HWND ChartTooltipOf(HWND chart) {
  const ChartState* state = StateOf(chart);
  return state != nullptr ? state->tooltip : nullptr;
}

}  // namespace kestrova::gui::win32
