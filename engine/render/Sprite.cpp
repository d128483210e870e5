/*
 * Turns art (SVG, paint code or a fixed bitmap) into textures at the scale it is drawn at, and
 * keeps a library of sprites by name. Sprites::Find looks in the library, then the built-in
 * shapes, then the art folder, and applies the manifest's settings before storing the result.
 * Drawing code then calls Acquire, which returns a cached raster, makes a new one through
 * rasterise, or lends the closest one. Each sprite owns its rasters, and mirrored copies hang on
 * the raster they were made from.
 */
#include "engine/render/Sprite.h"
#include "engine/base/JsonText.h"
#include "engine/platform/Files.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"

namespace zr {
namespace {

// A raster is at most this many texels on a side (a sprite zoomed far in is drawn scaled up).
constexpr int kMaxRasterSide = 4096;
// Many instances of one sprite at different sizes (blocks of a level) each get their own raster
// up to this many; past it a raster is replaced only once it has gone unused for a second, so
// busy sprites never thrash: the rest draw scaled from the nearest raster.
constexpr size_t kMaxRasters = 32;
// 24 MiB per sprite, compared with the rasters already held before a new one is added.
constexpr size_t kMaxRasterBytes = 24u << 20;
constexpr int64_t kStaleFrames = 60;

// A relative tolerance of 0.2%: 1.001 matches 1, while 1.003 does not. Small jitter in the scale
// therefore does not cause new rasters.
bool SameScale(float a, float b) {
    return std::fabs(a / b - 1.0f) < 0.002f;
}

}  // namespace

Sprite::~Sprite() {
    if (svg_) g_object_unref(svg_);
}

SpritePtr Sprite::FromSvgData(const std::string& name, const std::string& svgText) {
    GError* err = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &err);
    if (!h) {
        Log::Error("RENDER: art \"", name, "\" is not valid SVG: ", err ? err->message : "unknown error");
        if (err) g_error_free(err);
        return nullptr;
    }
    auto s = SpritePtr(new Sprite());
    s->name_ = name;
    // The sprite now owns the handle and its destructor drops the reference, so nothing below has
    // to free it.
    s->svg_ = h;
    gdouble w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) || !(w > 0) || !(hgt > 0)) {
        // No absolute width/height: fall back to the view box.
        gboolean hasW, hasH, hasBox;
        RsvgLength lw, lh;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        if (hasBox && box.width > 0 && box.height > 0) {
            w = box.width;
            hgt = box.height;
        } else {
            Log::Warning("RENDER: art \"", name, "\" has no size; taking 100x100");
            w = hgt = 100;
        }
    }
    s->pixelSize_ = {static_cast<float>(w), static_cast<float>(hgt)};
    return s;
}

SpritePtr Sprite::FromSvgFile(const std::string& name, const std::string& path) {
    std::string text, why;
    if (!ReadTextFile(path, text, &why)) {
        Log::Error("RENDER: cannot read art file ", path, " (", why, ")");
        return nullptr;
    }
    return FromSvgData(name, text);
}

SpritePtr Sprite::FromPaint(const std::string& name, float width, float height, PaintFn paint) {
    auto s = SpritePtr(new Sprite());
    s->name_ = name;
    // At least one art pixel a side, because Acquire divides by the larger side.
    s->pixelSize_ = {std::max(1.0f, width), std::max(1.0f, height)};
    s->paint_ = std::move(paint);
    return s;
}

SpritePtr Sprite::FromTexture(const std::string& name, TexturePtr texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto s = SpritePtr(new Sprite());
    s->name_ = name;
    s->fixed_ = texture;
    s->pixelSize_ = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->setPixelsPerUnit(pixelsPerUnit);
    return s;
}

// A rejected value leaves the old one in place, since size() divides by it.
void Sprite::setPixelsPerUnit(float ppu) {
    if (!(ppu > 0) || !std::isfinite(ppu)) {
        Log::Error("RENDER: sprite \"", name_, "\": pixelsPerUnit must be positive, got ", ppu);
        return;
    }
    pixelsPerUnit_ = ppu;
}

void Sprite::setBorder(float left, float bottom, float right, float top) {
    border_[0] = std::max(0.0f, left);
    border_[1] = std::max(0.0f, bottom);
    border_[2] = std::max(0.0f, right);
    border_[3] = std::max(0.0f, top);
}

Rect Sprite::bounds() const {
    Vector2 s = size();
    // A 2x1 sprite with a centred pivot gives the corner (-1, -0.5) and the size 2x1.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

TexturePtr Sprite::rasterise(float sx, float sy) const {
    // Rounds up so no edge is cut off, but first takes off a thousandth to absorb float error:
    // 100.0005 gives 100 texels, 100.4 gives 101.
    int w = std::clamp(static_cast<int>(std::ceil(pixelSize_.x * sx - 1e-3f)), 1, kMaxRasterSide);
    int h = std::clamp(static_cast<int>(std::ceil(pixelSize_.y * sy - 1e-3f)), 1, kMaxRasterSide);
    auto tex = std::make_shared<Texture>(w, h);
    cairo_surface_t* surface = tex->CairoSurface();
    cairo_t* cr = cairo_create(surface);
    // From here on, drawing is in art pixels, so the SVG viewport and the paint function both take
    // the authored size whatever the scale.
    cairo_scale(cr, sx, sy);
    if (svg_) {
        RsvgRectangle viewport{0, 0, pixelSize_.x, pixelSize_.y};
        GError* err = nullptr;
        // A failed draw is logged but the texture is still returned, so Acquire caches it and does
        // not retry that scale while the raster lives.
        if (!rsvg_handle_render_document(svg_, cr, &viewport, &err)) {
            Log::Error("RENDER: cannot draw art \"", name_, "\": ", err ? err->message : "unknown error");
            if (err) g_error_free(err);
        }
    } else if (paint_) {
        paint_(cr, pixelSize_.x, pixelSize_.y);
    }
    cairo_destroy(cr);
    // Flushed while the surface still exists, so that pending drawing reaches the pixels before it
    // is destroyed.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return tex;
}

// Tries a matching raster first, then decides whether this scale has earned its own, then whether
// there is room, and otherwise lends the closest one. The reference stays valid while others are
// added, because rasters are held by pointer, but a later call may evict the raster, so do not
// keep it.
const Sprite::Raster& Sprite::Acquire(float sx, float sy, bool& exact, bool forceExact) {
    const int64_t frame = Time::frameCount();
    if (fixed_) {
        // A fixed bitmap has a single raster at scale 1, wrapped on first use; exact is true only
        // when it is drawn at about its own size.
        if (rasters_.empty()) {
            auto r = std::make_unique<Raster>();
            r->texture = fixed_;
            rasters_.push_back(std::move(r));
        }
        exact = SameScale(sx, 1.0f) && SameScale(sy, 1.0f);
        return *rasters_.front();
    }
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) sx = sy = 1.0f;
    // Art larger than the largest raster is drawn scaled up from that raster.
    float cap = static_cast<float>(kMaxRasterSide) / std::max(pixelSize_.x, pixelSize_.y);
    // For 100x200 art the cap is 4096 / 200 = 20.48 texels per art pixel, applied to each axis.
    sx = std::min(sx, cap);
    sy = std::min(sy, cap);
    for (auto& r : rasters_)
        if (SameScale(r->scaleX, sx) && SameScale(r->scaleY, sy)) {
            r->lastUse = frame;
            exact = true;
            return *r;
        }
    // The first raster is made at once, because the fallback at the end needs at least one to
    // choose from.
    bool make = forceExact || rasters_.empty();
    if (!make) {
        // Requests not repeated within 30 frames are forgotten, so a sprite that sweeps through
        // many sizes does not pile up entries.
        std::erase_if(pending_, [frame](const Pending& p) { return frame - p.lastFrame > 30; });
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [&](const Pending& p) { return SameScale(p.sx, sx) && SameScale(p.sy, sy); });
        if (it == pending_.end()) {
            // The first request only starts the count. A second one in a later frame, say 11 after
            // 10, brings it to 2 and allows the raster; repeats within one frame do not count.
            pending_.push_back({sx, sy, frame, 1});
        } else if (it->lastFrame != frame) {
            it->lastFrame = frame;
            make = ++it->frames >= 2;
        }
    }
    size_t bytes = 0;
    for (auto& r : rasters_) bytes += r->texture->byteSize();
    // An empty cache holds zero bytes and cannot get in here, so min_element has an entry to find.
    if (make && (rasters_.size() >= kMaxRasters || bytes > kMaxRasterBytes)) {
        auto oldest = std::min_element(rasters_.begin(), rasters_.end(),
                                       [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
        // Without forceExact, a raster used in the last 60 frames is not evicted. The pending
        // entry stays in that case, so the next frame that asks for this scale tries again.
        if (forceExact || frame - (*oldest)->lastUse > kStaleFrames)
            rasters_.erase(oldest);
        else
            make = false;
    }
    if (make) {
        // The request is met, so its count goes; if this raster is evicted later, the scale has to
        // earn a new one.
        std::erase_if(pending_, [&](const Pending& p) { return SameScale(p.sx, sx) && SameScale(p.sy, sy); });
        auto r = std::make_unique<Raster>();
        r->texture = rasterise(sx, sy);
        r->scaleX = sx;
        r->scaleY = sy;
        r->lastUse = frame;
        rasters_.push_back(std::move(r));
        exact = true;
        return *rasters_.back();
    }
    // Meanwhile the closest raster (in log scale) stands in.
    Raster* best = rasters_.front().get();
    float bestD = 1e30f;
    for (auto& r : rasters_) {
        // Logarithms compare ratios, so half and double size are equally far off. For a wanted
        // scale of 1 on both axes, 1.5 scores about 0.81 and 0.5 about 1.39, so 1.5 wins.
        float d = std::fabs(std::log(r->scaleX / sx)) + std::fabs(std::log(r->scaleY / sy));
        if (d < bestD) bestD = d, best = r.get();
    }
    best->lastUse = frame;
    exact = false;
    return *best;
}

const Texture& Sprite::Mirrored(const Raster& raster) {
    // The rasters belong to the sprite and are not const objects themselves, so the cast may fill
    // in the cached copy, which is freed along with its raster.
    auto& r = const_cast<Raster&>(raster);
    if (!r.mirrored) {
        const Texture& src = *r.texture;
        r.mirrored = std::make_shared<Texture>(src.width(), src.height());
        for (int y = 0; y < src.height(); ++y) {
            const uint32_t* s = src.row(y);
            uint32_t* d = r.mirrored->row(y);
            // Reverses each row: with a width of 4, d[0] takes s[3] and d[3] takes s[0].
            for (int x = 0; x < src.width(); ++x) d[x] = s[src.width() - 1 - x];
        }
    }
    return *r.mirrored;
}

void Sprite::Prepare(float sx, float sy) {
    bool exact;
    // Forcing skips the two-frame wait and, when the cache is full, evicts the least recently used
    // raster however recent it is.
    Acquire(sx, sy, exact, true);
}

// ---- The library.

namespace {

struct Library {
    std::map<std::string, SpritePtr> sprites;
    bool manifestRead = false;
    Json manifest = Json::object();
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Traces the four corner arcs clockwise from the top right; cairo joins each arc to the last with
// a straight line, which forms the sides. The new sub-path avoids a stray line from an earlier
// point. Keep r to at most half the shorter side, or the arcs overlap.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Mathf::PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Mathf::PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, Mathf::PI / 2, Mathf::PI);
    cairo_arc(cr, x + r, y + r, r, Mathf::PI, 1.5 * Mathf::PI);
    cairo_close_path(cr);
}

SpritePtr BuiltIn(const std::string& name) {
    if (name == "_white")
        return Sprite::FromPaint(name, 100, 100, [](cairo_t* cr, double w, double h) {
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        });
    if (name == "_circle")
        return Sprite::FromPaint(name, 100, 100, [](cairo_t* cr, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * Mathf::PI);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        });
    if (name == "_soft")
        return Sprite::FromPaint(name, 100, 100, [](cairo_t* cr, double w, double h) {
            cairo_pattern_t* g =
                cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0.6);
            // Alpha falls from 1 at the centre through 0.6 at 45% of the radius to 0 at the rim.
            // Gradients extend their last stop by default, so the corners stay clear too.
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        });
    if (name == "_rounded") {
        auto s = Sprite::FromPaint(name, 100, 100, [](cairo_t* cr, double w, double h) {
            RoundRectPath(cr, 0, 0, w, h, 24);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        });
        // The 32-pixel border is wider than the 24-pixel corner radius, so each curve lies wholly
        // inside its corner slice.
        s->setBorder(32, 32, 32, 32);
        return s;
    }
    if (name == "_missing")
        return Sprite::FromPaint(name, 100, 100, [](cairo_t* cr, double w, double h) {
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    // A 4x4 checkerboard of 25-pixel squares; the parity of i + j picks the
                    // colour.
                    cairo_rectangle(cr, i * w / 4, j * h / 4, w / 4, h / 4);
                    if ((i + j) % 2)
                        cairo_set_source_rgb(cr, 1, 0, 1);
                    else
                        cairo_set_source_rgb(cr, 0.12, 0.13, 0.19);
                    cairo_fill(cr);
                }
        });
    return nullptr;
}

void ApplyManifest(Library& lib, Sprite& s) {
    if (!lib.manifestRead) {
        // Set before the read, so a missing or bad file is tried once and not for every sprite;
        // Clear allows another try.
        lib.manifestRead = true;
        std::string text;
        std::string path = Paths::Asset("art/sprites.json");
        if (Files::IsFile(path) && ReadTextFile(path, text)) {
            Json j;
            JsonText::Parse(text, j);
            if (j.is_object())
                lib.manifest = std::move(j);
            else
                Log::Error("RENDER: ", path, " is not a JSON object; sprite settings ignored");
        }
    }
    auto it = lib.manifest.find(s.name());
    if (it == lib.manifest.end() || !it->is_object()) return;
    const Json& e = *it;
    // A value that is not a number leaves the target as it was, so a pivot of ["x", 1] changes
    // only y.
    auto num = [&](const Json& v, float& out) {
        if (v.is_number()) out = v.get<float>();
    };
    if (auto p = e.find("pixelsPerUnit"); p != e.end() && p->is_number()) s.setPixelsPerUnit(p->get<float>());
    if (auto p = e.find("pivot"); p != e.end() && p->is_array() && p->size() == 2) {
        Vector2 pv = s.pivot();
        num((*p)[0], pv.x);
        num((*p)[1], pv.y);
        s.setPivot(pv);
    }
    if (auto p = e.find("border"); p != e.end() && p->is_array() && p->size() == 4) {
        // Unlike the pivot, the border starts from zeros, so an entry that is not a number clears
        // that side.
        float b[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < 4; ++i) num((*p)[i], b[i]);
        s.setBorder(b[0], b[1], b[2], b[3]);
    }
}

}  // namespace

// Registered and loaded sprites come first, so a registered one can stand in for a built-in shape,
// and a built-in hides an SVG of the same name. Failures are not stored, so art added later is
// found on the next call.
SpritePtr Sprites::Find(const std::string& name) {
    Library& lib = Lib();
    if (auto it = lib.sprites.find(name); it != lib.sprites.end()) return it->second;
    SpritePtr s = BuiltIn(name);
    // Names may include folders, as in "dir/name", but one containing ".." is never made into a
    // path.
    if (!s && !name.empty() && name.find("..") == std::string::npos) {
        std::string path = Paths::Asset("art/" + name + ".svg");
        if (Files::IsFile(path)) s = Sprite::FromSvgFile(name, path);
    }
    if (!s) return nullptr;
    // Built-in shapes go through the manifest too, while sprites added with Register do not.
    ApplyManifest(lib, *s);
    lib.sprites[name] = s;
    return s;
}

SpritePtr Sprites::Get(const std::string& name) {
    SpritePtr s = Find(name);
    if (!s) Log::Error("RENDER: no art named \"", name, "\" (looked for assets/art/", name, ".svg)");
    return s;
}

void Sprites::Register(SpritePtr sprite) {
    // std::move is only a cast, so the name is read before the assignment empties the pointer.
    if (sprite) Lib().sprites[sprite->name()] = std::move(sprite);
}

SpritePtr Sprites::Missing() {
    return Find("_missing");
}

// Sprites still held elsewhere live on through their shared pointers, but a later Find builds a
// new object.
void Sprites::Clear() {
    Library& lib = Lib();
    lib.sprites.clear();
    lib.manifestRead = false;
    lib.manifest = Json::object();
}

std::vector<std::string> Sprites::AvailableNames() {
    std::vector<std::string> out;
    std::filesystem::path root = Paths::Asset("art");
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
        std::string rel =
            std::filesystem::relative(it->path(), root, ec).replace_extension().generic_string();
        out.push_back(rel);
    }
    // Directory iteration has no fixed order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// Null clears the field, and any other value that is not a string is an error that leaves v
// untouched. Unknown art still counts as a successful read.
bool FieldTraits<SpritePtr>::Read(SpritePtr& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.error("expected the name of a sprite, found " + j.dump());
        return false;
    }
    v = Sprites::Find(j.get<std::string>());
    if (!v) {
        // Missing art must not sink a whole level: say where, and show the placeholder.
        Log::Error("RENDER: ", ctx.file(), ": ", ctx.where(), ": no art named ", j.dump());
        v = Sprites::Missing();
    }
    return true;
}

}  // namespace zr
