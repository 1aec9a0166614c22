#include "plot/svg_plot.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace raf {
namespace {


// Pixels with two decimals. Positions far outside the picture (a view is
// at most kMaxScale pixels a metre) are held to +-1e9, which draws the same.
void AppendNumber(std::string& out, double value) {
  char text[32];
  value = std::clamp(value, -1e9, 1e9);
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  out.append(text, result.ptr);
}

// Length of the well-formed UTF-8 sequence at s[i], 0 when it is not one.
size_t SequenceLength(std::string_view s, size_t i, uint32_t& code) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t length;
  if (c < 0x80) {
    code = c;
    return 1;
  } else if (c >= 0xc2 && c <= 0xdf) {
    length = 2;
    code = c & 0x1f;
  } else if (c >= 0xe0 && c <= 0xef) {
    length = 3;
    code = c & 0x0f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    length = 4;
    code = c & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xc0) != 0x80) return 0;
    code = (code << 6) | (t & 0x3f);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff)) ||
      (code >= 0xd800 && code <= 0xdfff)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string XmlText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint32_t code = 0;
    const size_t length = SequenceLength(utf8, i, code);
    const bool allowed = length > 0 && (code == 0x9 || code == 0xa || code == 0xd ||
                                        (code >= 0x20 && code != 0xfffe && code != 0xffff));
    if (!allowed) {
      out += "\xef\xbf\xbd";  // U+FFFD
      i += length > 0 ? length : 1;
      continue;
    }
    switch (code) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.append(utf8.substr(i, length));
    }
    i += length;
  }
  return out;
}

std::string WriteSvgPlot(const std::vector<PlotPoint>& points, const SvgPlotOptions& options) {
  const int w = options.width;
  const int h = options.height;
  // Label widths are known before the view: fit-all leaves them room.
  std::vector<double> widths;
  if (options.labels) {
    widths.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      widths[i] = ApproximateLabelWidth(points[i].label, kSvgLabelPx);
    }
  }
  const PlotView view =
      options.labels ? FitAll(points, w, h, widths, kSvgLabelPx) : FitAll(points, w, h);
  std::string out;
  out.reserve(256 + points.size() * (options.labels ? 160 : 80));
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " +
         std::to_string(w) + " " + std::to_string(h) + "\">\n";
  out += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"#ffffff\"/>\n";

  out += "<g stroke=\"none\">\n";
  for (const PlotPoint& p : points) {
    const double x = view.X(p.e);
    const double y = view.Y(p.n);
    const char* fill = p.flagged ? "#d00000" : "#000000";
    if (p.mark == PlotMark::kStation) {
      const double r = kStationRadius;
      out += "<polygon points=\"";
      AppendNumber(out, x);
      out += ',';
      AppendNumber(out, y - r);
      out += ' ';
      AppendNumber(out, x + r);
      out += ',';
      AppendNumber(out, y + r * 0.8);
      out += ' ';
      AppendNumber(out, x - r);
      out += ',';
      AppendNumber(out, y + r * 0.8);
      out += "\" fill=\"";
      out += fill;
      out += "\"/>\n";
    } else {
      out += "<circle cx=\"";
      AppendNumber(out, x);
      out += "\" cy=\"";
      AppendNumber(out, y);
      static_assert(kPointRadius == 3, "the dot's radius is written as the text 3");
      out += "\" r=\"3\" fill=\"";
      out += fill;
      out += "\"/>\n";
    }
  }
  out += "</g>\n";

  if (options.labels) {
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    out += "<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#202020\">\n";
    // The arrow's N is 12 pixels high, the scale bar's text 11.
    const ScaleBar bar = ChooseScaleBar(view.scale, w / 4.0);
    const std::vector<LabelBox> keep_clear =
        KeepClearBoxes(view, bar, kSvgLabelPx, ApproximateLabelWidth(bar.text, 11));
    for (const PlacedLabel& label :
         PlaceLabels(points, order, view, widths, kSvgLabelPx, keep_clear)) {
      out += "<text x=\"";
      AppendNumber(out, label.box.left);
      out += "\" y=\"";
      AppendNumber(out, label.box.bottom - kSvgLabelPx * 0.25);
      out += "\">";
      out += XmlText(points[label.index].label);
      out += "</text>\n";
    }
    out += "</g>\n";
  }

  // North arrow: a line with a filled head and an N below it.
  const NorthArrow arrow = PlaceNorthArrow(w, h);
  out += "<g fill=\"#000000\" stroke=\"#000000\">\n<line x1=\"";
  AppendNumber(out, arrow.x);
  out += "\" y1=\"";
  AppendNumber(out, arrow.base_y);
  out += "\" x2=\"";
  AppendNumber(out, arrow.x);
  out += "\" y2=\"";
  AppendNumber(out, arrow.tip_y);
  out += "\" stroke-width=\"1.5\"/>\n<polygon points=\"";
  AppendNumber(out, arrow.x);
  out += ',';
  AppendNumber(out, arrow.tip_y);
  out += ' ';
  AppendNumber(out, arrow.x + arrow.half_width);
  out += ',';
  AppendNumber(out, arrow.tip_y + 12);
  out += ' ';
  AppendNumber(out, arrow.x - arrow.half_width);
  out += ',';
  AppendNumber(out, arrow.tip_y + 12);
  out += "\" stroke=\"none\"/>\n<text x=\"";
  AppendNumber(out, arrow.x - 4);
  out += "\" y=\"";
  AppendNumber(out, arrow.base_y + 13);
  out += "\" stroke=\"none\" font-family=\"sans-serif\" font-size=\"12\">N</text>\n</g>\n";

  // Scale bar: bottom left, at most a quarter of the width.
  const ScaleBar bar = ChooseScaleBar(view.scale, w / 4.0);
  const ScaleBarPlace place = PlaceScaleBar(w, h);
  const double bx = place.left;
  const double by = place.base_y;
  // On a box of the background, so no mark shows through it.
  const LabelBox clear = ScaleBarBox(view, bar, kSvgLabelPx, ApproximateLabelWidth(bar.text, 11));
  out += "<rect x=\"";
  AppendNumber(out, clear.left);
  out += "\" y=\"";
  AppendNumber(out, clear.top);
  out += "\" width=\"";
  AppendNumber(out, clear.right - clear.left);
  out += "\" height=\"";
  AppendNumber(out, clear.bottom - clear.top);
  out += "\" fill=\"#ffffff\"/>\n";
  out += "<g stroke=\"#000000\" stroke-width=\"1.5\" fill=\"none\">\n<polyline points=\"";
  AppendNumber(out, bx);
  out += ',';
  AppendNumber(out, by - 5);
  out += ' ';
  AppendNumber(out, bx);
  out += ',';
  AppendNumber(out, by);
  out += ' ';
  AppendNumber(out, bx + bar.pixels);
  out += ',';
  AppendNumber(out, by);
  out += ' ';
  AppendNumber(out, bx + bar.pixels);
  out += ',';
  AppendNumber(out, by - 5);
  out += "\"/>\n<text x=\"";
  AppendNumber(out, bx + 4);
  out += "\" y=\"";
  AppendNumber(out, by - 4);
  out += "\" stroke=\"none\" fill=\"#000000\" font-family=\"sans-serif\" font-size=\"11\">";
  out += XmlText(bar.text);
  out += "</text>\n</g>\n</svg>\n";
  return out;
}

}  // namespace raf
