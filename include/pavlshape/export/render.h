// Drawing a scene to PNG, PDF or SVG with cairo. Files are written whole or
// not at all: the picture goes to a temporary file in the same folder,
// which is flushed and renamed over `path` only once everything succeeded;
// on failure the old file, if any, is untouched and Error says why.
#ifndef PAVLSHAPE_EXPORT_RENDER_H
#define PAVLSHAPE_EXPORT_RENDER_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "pavlshape/export/scene.h"

namespace pavlshape::exporter {

enum class Format { kPng, kPdf, kSvg };

// "png", "pdf" or "svg" (case-insensitive); throws Error otherwise.
Format FormatFromName(std::string_view name);
// The format a file name's extension names; throws Error for another.
Format FormatFromPath(const std::filesystem::path& path);
// ".png", ".pdf" or ".svg".
const char* Extension(Format format);

struct RenderOptions {
  // Multiplies the page size: 2 gives a PNG of twice the pixels each way, a
  // PDF or SVG page twice as large. Finite and > 0.
  double scale = 1;
  // Replaces the scene's own background when set (alpha 0: transparent).
  std::optional<Color> background;
};

// The encoded file in memory (for a notebook's _repr_png_, a web response).
// Throws Error for an invalid scene, a font that cannot be read, a glyph id
// the font lacks, or a PNG larger than 32767 pixels either way.
std::string RenderBytes(const Scene& scene, Format format, const RenderOptions& options = {});

// Writes the file (see above).
void Render(const Scene& scene, Format format, const std::filesystem::path& path, const RenderOptions& options = {});
void RenderPng(const Scene& scene, const std::filesystem::path& path, const RenderOptions& options = {});
void RenderPdf(const Scene& scene, const std::filesystem::path& path, const RenderOptions& options = {});
void RenderSvg(const Scene& scene, const std::filesystem::path& path, const RenderOptions& options = {});

// Writes `bytes` to `path` as a diagram is saved (diagram::WriteFileAtomically):
// a regular or new file through a temporary file in the same folder, flushed
// and renamed over it, through a link the file it names, its permissions
// kept; an existing device or pipe written into. Throws Error saying why and
// leaves `path` as it was when any step fails.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace pavlshape::exporter

#endif
