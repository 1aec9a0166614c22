// The projections through PROJ. Each Projection holds its own PROJ
// context, so two may run on two threads.
//
// Where PROJ's static archive is there (RAF_PROJ_LINKED: Linux's from
// tools/linux-proj.sh, Windows' from tools/windows-proj.sh) it is linked
// into the program, which can then be linked whole. Otherwise Debian's
// libproj is loaded when a command first names a CRS, not when raf starts:
// with its sqlite3, curl and TIFF libraries it maps more than a whole
// import of the largest file may use, and a command without --from never
// needs it. The functions are PROJ's C interface, looked up by name.
#ifndef RAF_PROJ_LINKED
#include <dlfcn.h>
#endif
#include <proj.h>

#include <cmath>
#include <map>
#include <mutex>

#include "geodesy/crs_names.h"
#include "geodesy/projection.h"

#ifdef RAF_PROJ_DEFERRED_INIT
// The bounds the linker gives the section of PROJ's constructors; weak, so
// an archive with none links too.
extern "C" {
extern void (*const __start_raf_proj_init_array[])() __attribute__((weak));
extern void (*const __stop_raf_proj_init_array[])() __attribute__((weak));
}
#endif

namespace raf::geo {
namespace {

struct Proj {
#define RAF_PROJ_FUNCTIONS(X)                                                                 \
  X(proj_context_create) X(proj_context_destroy) X(proj_context_errno_string)                \
  X(proj_context_errno) X(proj_destroy) X(proj_crs_get_coordinate_system)                    \
  X(proj_cs_get_axis_info) X(proj_log_level) X(proj_create) X(proj_is_crs) X(proj_get_type)  \
  X(proj_get_name) X(proj_create_crs_to_crs_from_pj) X(proj_normalize_for_visualization)     \
  X(proj_errno_reset) X(proj_trans) X(proj_errno) X(proj_context_set_search_paths) \
  X(proj_context_get_database_path) X(proj_log_func) X(proj_clone)
#define RAF_PROJ_POINTER(name) decltype(&::name) name = nullptr;
  RAF_PROJ_FUNCTIONS(RAF_PROJ_POINTER)
  std::string error;  // why libproj could not be loaded; empty when it was
};

// PROJ's functions, loaded once; error set when the library or one of its
// functions is missing. A build that links PROJ into the program
// (RAF_PROJ_LINKED) has its functions there from the start.
const Proj& LoadProj() {
  static Proj proj;
  static std::once_flag once;
#ifdef RAF_PROJ_LINKED
  std::call_once(once, [] {
#ifdef RAF_PROJ_DEFERRED_INIT
    // PROJ's static constructors, kept out of the program's start
    // (tools/linux-proj.sh moves them): run here, before any of its
    // functions, in the order the linker laid them out.
    for (auto* init = __start_raf_proj_init_array; init != __stop_raf_proj_init_array; ++init) {
      (*init)();
    }
#endif
#define RAF_PROJ_LINKED_FUNCTION(name) proj.name = &::name;
    RAF_PROJ_FUNCTIONS(RAF_PROJ_LINKED_FUNCTION)
  });
  return proj;
#else
  std::call_once(once, [] {
    void* library = dlopen(RAF_PROJ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      proj.error = std::string("PROJ cannot be loaded (") + RAF_PROJ_LIBRARY + ": " +
                   (why != nullptr ? why : "not found") + ")";
      return;
    }
#define RAF_PROJ_LOOKUP(name)                                                          \
  proj.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));             \
  if (proj.name == nullptr && proj.error.empty()) {                                   \
    proj.error = std::string("PROJ cannot be loaded (") + RAF_PROJ_LIBRARY + " has no " #name ")"; \
  }
    RAF_PROJ_FUNCTIONS(RAF_PROJ_LOOKUP)
  });
  return proj;
#endif
}

const Proj& P() { return LoadProj(); }

std::mutex data_folder_mutex;
std::string data_folder;  // SetDataFolder's

// A context that says nothing on stderr: every failure comes back as a
// reason, said in one line by the front end.
PJ_CONTEXT* NewContext() {
  PJ_CONTEXT* ctx = P().proj_context_create();
  // PROJ writes some failures through its default context's logger too.
  static const bool quiet_default = [] {
    P().proj_log_func(nullptr, nullptr, [](void*, int, const char*) {});
    return true;
  }();
  (void)quiet_default;
  if (ctx != nullptr) {
    P().proj_log_level(ctx, PJ_LOG_NONE);
    P().proj_log_func(ctx, nullptr, [](void*, int, const char*) {});
  }
  std::lock_guard<std::mutex> lock(data_folder_mutex);
  if (ctx != nullptr && !data_folder.empty()) {
    const char* folder = data_folder.c_str();
    P().proj_context_set_search_paths(ctx, 1, &folder);
  }
  return ctx;
}

struct Context {
  PJ_CONTEXT* ctx = NewContext();
  ~Context() { P().proj_context_destroy(ctx); }
  std::string Error() const {
    const char* text = P().proj_context_errno_string(ctx, P().proj_context_errno(ctx));
    return text != nullptr ? text : "PROJ gives no reason";
  }
};

struct Object {
  PJ* pj = nullptr;
  explicit Object(PJ* p) : pj(p) {}
  ~Object() {
    if (pj != nullptr) P().proj_destroy(pj);
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
};

// The CRS's first axis points north (latitude, northing).
bool NorthFirst(PJ_CONTEXT* ctx, PJ* crs) {
  Object cs(P().proj_crs_get_coordinate_system(ctx, crs));
  const char* direction = nullptr;
  if (cs.pj == nullptr ||
      !P().proj_cs_get_axis_info(ctx, cs.pj, 0, nullptr, nullptr, &direction, nullptr, nullptr,
                             nullptr, nullptr) ||
      direction == nullptr) {
    return true;
  }
  const std::string d = direction;
  return d == "north" || d == "North" || d == "south";
}

// The CRSs found so far in this process, each kept once as PROJ made it:
// finding a CRS by its name searches proj.db (some 35 million instructions
// for a Gauss-Kruger zone's name), and the projection between two found
// CRSs takes them from here rather than searching again. Copies are handed
// out into the asker's own context, so each Projection still works in a
// context of its own. Never destroyed: PROJ's own objects may be gone by
// the time the program's statics are.
class FoundCrss {
 public:
  void Keep(const std::string& definition, const PJ* crs) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (context_ == nullptr) context_ = NewContext();
    if (context_ == nullptr || kept_.count(definition) != 0) return;
    if (PJ* copy = P().proj_clone(context_, crs)) kept_.emplace(definition, copy);
  }
  // A copy of the CRS kept for definition, in ctx; nullptr when none is.
  PJ* Take(const std::string& definition, PJ_CONTEXT* ctx) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto kept = kept_.find(definition);
    return kept == kept_.end() ? nullptr : P().proj_clone(ctx, kept->second);
  }

 private:
  std::mutex mutex_;
  PJ_CONTEXT* context_ = nullptr;
  std::map<std::string, PJ*> kept_;
};

FoundCrss& Found() {
  static FoundCrss* found = new FoundCrss;
  return *found;
}

constexpr const char* kNoDatabase =
    "PROJ's database proj.db is not found (beside the program, or in the folder PROJ_DATA names)";

bool HasDatabase(PJ_CONTEXT* ctx) {
  const char* database = P().proj_context_get_database_path(ctx);
  return database != nullptr && *database != '\0';
}

// Between two short names of one datum the operation is the zones'
// projections alone, on the datum's ellipsoid: the transverse Mercator (or
// UTM) steps PROJ's database would give, made from their PROJ strings so
// that proj.db is never opened (opening it, SQLite parsing its schema, and
// closing it at exit cost more than the whole import besides). Longitude
// before latitude and E before N, as Forward gives them. nullopt for any
// other pair: a code or a PROJ string typed, two datums.
std::optional<std::string> SameDatumPipeline(const Crs& from, const Crs& to) {
  const std::optional<ShortName> a = ShortCrsName(from.given);
  const std::optional<ShortName> b = ShortCrsName(to.given);
  if (!a || !b || !a->error.empty() || !b->error.empty() || a->datum != b->datum ||
      a->definition != from.definition || b->definition != to.definition) {
    return std::nullopt;
  }
  std::string pipeline = "+proj=pipeline";
  pipeline += a->geographic ? " +step +proj=unitconvert +xy_in=deg +xy_out=rad"
                            : " +step +inv " + a->projection;
  pipeline += b->geographic ? " +step +proj=unitconvert +xy_in=rad +xy_out=deg"
                            : " +step " + b->projection;
  return pipeline;
}

}  // namespace

bool HaveProjections() { return true; }

void SetDataFolder(std::string folder) {
  std::lock_guard<std::mutex> lock(data_folder_mutex);
  data_folder = std::move(folder);
}

CrsResult FindCrs(std::string_view text) {
  CrsResult result;
  const std::optional<ShortName> short_name = ShortCrsName(text);
  if (short_name && !short_name->error.empty()) {
    result.error = std::string(text) + ": " + short_name->error;
    return result;
  }
  if (!P().error.empty()) {
    result.error = P().error;
    return result;
  }
  if (short_name) {
    // Made from the table, as the database would make its code, without
    // opening the database.
    Crs found;
    found.given = std::string(text);
    found.definition = short_name->definition;
    found.shown = short_name->name;
    found.geographic = short_name->geographic;
    found.north_first = short_name->north_first;
    result.crs = std::move(found);
    return result;
  }
  const std::string definition(text);
  Context c;
  P().proj_log_level(c.ctx, PJ_LOG_NONE);
  Object crs(P().proj_create(c.ctx, definition.c_str()));
  if (crs.pj == nullptr) {
    result.error = std::string(text) + ": " +
                   (HasDatabase(c.ctx) ? "no CRS PROJ knows (" + c.Error() + ")" : kNoDatabase);
    return result;
  }
  if (!P().proj_is_crs(crs.pj)) {
    result.error = std::string(text) + ": names a PROJ operation, not a coordinate reference system";
    return result;
  }
  const PJ_TYPE type = P().proj_get_type(crs.pj);
  Crs found;
  found.given = std::string(text);
  found.definition = definition;
  const char* name = P().proj_get_name(crs.pj);
  found.shown = name != nullptr && *name != '\0' ? name : definition;
  if (type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS) {
    found.geographic = true;
  } else if (type != PJ_TYPE_PROJECTED_CRS) {
    result.error = std::string(text) + ": neither geographic (latitude, longitude) nor projected (N, E)";
    return result;
  }
  found.north_first = NorthFirst(c.ctx, crs.pj);
  Found().Keep(definition, crs.pj);
  result.crs = std::move(found);
  return result;
}

struct Projection::State {
  Context context;
  PJ* transform = nullptr;
  ~State() {
    if (transform != nullptr) P().proj_destroy(transform);
  }
};

Projection::Projection(Crs from, Crs to, std::unique_ptr<State> state)
    : from_(std::move(from)), to_(std::move(to)), state_(std::move(state)) {}
Projection::~Projection() = default;

Projection::Made Projection::Between(const Crs& from, const Crs& to) {
  Made made;
  if (!P().error.empty()) {
    made.error = P().error;
    return made;
  }
  auto state = std::make_unique<State>();
  PJ_CONTEXT* ctx = state->context.ctx;
  P().proj_log_level(ctx, PJ_LOG_NONE);
  if (const std::optional<std::string> pipeline = SameDatumPipeline(from, to)) {
    // PROJ opens its database for any operation it makes, needed or not;
    // this context's one folder to look in is one that cannot hold it, so
    // the database is looked for and not found, and nothing else changes
    // (a transverse Mercator reads no other file).
#ifndef _WIN32
    const char* nowhere = "/dev/null";
    P().proj_context_set_search_paths(ctx, 1, &nowhere);
#endif
    state->transform = P().proj_create(ctx, pipeline->c_str());
    if (state->transform == nullptr) {
      made.error = "PROJ cannot make the projection from " + from.shown + " to " + to.shown + " (" +
                   state->context.Error() + ")";
      return made;
    }
    made.projection.reset(new Projection(from, to, std::move(state)));
    return made;
  }
  PJ* kept_source = Found().Take(from.definition, ctx);
  PJ* kept_target = Found().Take(to.definition, ctx);
  Object source(kept_source != nullptr ? kept_source : P().proj_create(ctx, from.definition.c_str()));
  Object target(kept_target != nullptr ? kept_target : P().proj_create(ctx, to.definition.c_str()));
  if (source.pj == nullptr || target.pj == nullptr) {
    // Two short names of two datums, found without the database, meet
    // here the first time it is needed.
    made.error = HasDatabase(ctx) ? "PROJ cannot make the CRSs again: " + state->context.Error()
                                  : kNoDatabase;
    return made;
  }
  Object operation(P().proj_create_crs_to_crs_from_pj(ctx, source.pj, target.pj, nullptr, nullptr));
  if (operation.pj == nullptr) {
    made.error = "PROJ has no way from " + from.shown + " to " + to.shown + " (" +
                 state->context.Error() + ")";
    return made;
  }
  // Longitude before latitude and E before N, whatever the CRSs' order:
  // Forward puts the values where they belong.
  state->transform = P().proj_normalize_for_visualization(ctx, operation.pj);
  if (state->transform == nullptr) {
    made.error = "PROJ cannot order the axes: " + state->context.Error();
    return made;
  }
  made.projection.reset(new Projection(from, to, std::move(state)));
  return made;
}

Projection::Result Projection::Forward(Point in) const {
  Result result;
  PJ_CONTEXT* ctx = state_->context.ctx;
  P().proj_errno_reset(state_->transform);
  PJ_COORD c;
  c.v[0] = in.east;
  c.v[1] = in.north;
  c.v[2] = 0;
  c.v[3] = HUGE_VAL;
  const PJ_COORD out = P().proj_trans(state_->transform, PJ_FWD, c);
  if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y) || out.xy.x == HUGE_VAL) {
    const int error = P().proj_errno(state_->transform);
    const char* text = error != 0 ? P().proj_context_errno_string(ctx, error) : nullptr;
    result.why = text != nullptr ? text : "the point does not project";
    return result;
  }
  result.point = Point{out.xy.y, out.xy.x};
  return result;
}

}  // namespace raf::geo
