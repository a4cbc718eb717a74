#include "prototype/LevelInfoFile.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/core/JsonRead.h"

namespace hs {

namespace {

using nlohmann::json;

// The reader's own conversion: JSON numbers arrive as doubles and are narrowed to float by
// IEEE round-to-nearest. Values up to half an ulp above FLT_MAX round down to it; a plain
// cast would be undefined there, so that band is handled by hand.
bool narrowToFloat(double d, float* out) {
  if (std::isnan(d)) return false;
  const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);  // FLT_MAX + half an ulp
  if (std::fabs(d) >= limit) return false;
  *out = std::fabs(d) <= FLT_MAX ? static_cast<float>(d) : std::copysign(FLT_MAX, static_cast<float>(d));
  return true;
}

// printf writes the C locale's decimal point; the file always has '.'.
std::string withDotDecimal(const char* text) {
  std::string s(text);
  const char* point = std::localeconv()->decimal_point;
  if (point == nullptr || point[0] == '\0' || std::string_view(point) == ".") return s;
  std::size_t at = s.find(point);
  if (at != std::string::npos) s.replace(at, std::char_traits<char>::length(point), ".");
  return s;
}

// True when `text` reads back through the JSON reader as exactly `value` (sign of 0 included).
bool readsBackAs(const std::string& text, float value) {
  json j = json::parse(text, nullptr, false);
  float back = 0;
  return j.is_number() && narrowToFloat(j.get<double>(), &back) && back == value &&
         std::signbit(back) == std::signbit(value);
}

// ---- writing -------------------------------------------------------------------------------

void writeValue(const FieldRef& ref, std::string& out);

// A record's declared fields as one compact JSON object, keys in declaration order.
class JsonWriter final : public Describer {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  void onField(const char* name, FieldRef ref) override {
    out_ += first_ ? "\"" : ",\"";
    first_ = false;
    out_ += name;
    out_ += "\":";
    writeValue(ref, out_);
  }

 private:
  std::string& out_;
  bool first_ = true;
};

void writeMembers(std::string& out, std::initializer_list<std::pair<const char*, float>> members) {
  out += '{';
  bool first = true;
  for (const auto& [key, v] : members) {
    out += first ? "\"" : ",\"";
    first = false;
    out += key;
    out += "\":";
    out += formatShortestFloat(v);
  }
  out += '}';
}

void writeValue(const FieldRef& ref, std::string& out) {
  std::visit(
      [&](const auto& slot) {
        using T = std::decay_t<decltype(slot)>;
        if constexpr (std::is_same_v<T, int32_t*>) {
          out += std::to_string(*slot);
        } else if constexpr (std::is_same_v<T, float*>) {
          out += formatShortestFloat(*slot);
        } else if constexpr (std::is_same_v<T, bool*>) {
          out += *slot ? "true" : "false";
        } else if constexpr (std::is_same_v<T, Vec2*>) {
          writeMembers(out, {{"x", slot->x}, {"y", slot->y}});
        } else if constexpr (std::is_same_v<T, Vec3*>) {
          writeMembers(out, {{"x", slot->x}, {"y", slot->y}, {"z", slot->z}});
        } else if constexpr (std::is_same_v<T, Color*>) {
          writeMembers(out, {{"r", slot->r}, {"g", slot->g}, {"b", slot->b}, {"a", slot->a}});
        } else if constexpr (std::is_same_v<T, std::shared_ptr<ListAccess>>) {
          out += '[';
          for (std::size_t i = 0; i < slot->size(); ++i) {
            if (i > 0) out += ',';
            writeValue(slot->at(i), out);
          }
          out += ']';
        } else if constexpr (std::is_same_v<T, RecordSlot>) {
          out += '{';
          JsonWriter inner(out);
          slot.describe(inner);
          out += '}';
        } else {
          // Texts, references and assets are not part of a level file's records.
          out += "null";
        }
      },
      ref);
}

// ---- reading -------------------------------------------------------------------------------

bool fail(std::string* error, const std::string& where, const char* expected, const json& v) {
  if (error != nullptr)
    *error = where + ": expected " + expected + ", got " + v.type_name();
  return false;
}

bool readValue(const json& v, const FieldRef& ref, const std::string& where, std::string* error);

bool readFloat(const json& v, float* out, const std::string& where, std::string* error) {
  if (!v.is_number()) return fail(error, where, "a number", v);
  if (!narrowToFloat(v.get<double>(), out)) {
    if (error != nullptr) *error = where + ": " + v.dump() + " is beyond single precision";
    return false;
  }
  return true;
}

bool readInt(const json& v, int32_t* out, const std::string& where, std::string* error) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  bool ok = false;
  int64_t n = 0;
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    ok = u <= static_cast<uint64_t>(hi);
    n = static_cast<int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<int64_t>();
    ok = n >= lo && n <= hi;
  } else if (v.is_number_float()) {
    // 2.0 is still a whole count; 2.5 is not.
    double d = v.get<double>();
    ok = d == std::floor(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi);
    if (ok) n = static_cast<int64_t>(d);
  }
  if (!ok) return fail(error, where, "a 32-bit integer", v);
  *out = static_cast<int32_t>(n);
  return true;
}

// Named float members of a point or colour; absent ones keep what the value already holds.
bool readMembers(const json& v, std::initializer_list<std::pair<const char*, float*>> members,
                 const char* expected, const std::string& where, std::string* error) {
  if (!v.is_object()) return fail(error, where, expected, v);
  for (const auto& [key, target] : members) {
    auto it = v.find(key);
    if (it != v.end() && !readFloat(*it, target, where + "." + key, error)) return false;
  }
  return true;
}

// Sets a record's declared fields from the matching keys of a JSON object.
class JsonReader final : public Describer {
 public:
  JsonReader(const json& object, std::string prefix, std::string* error)
      : object_(object), prefix_(std::move(prefix)), error_(error) {}
  void onField(const char* name, FieldRef ref) override {
    if (!ok_) return;
    auto it = object_.find(name);
    if (it == object_.end()) return;  // absent: the field keeps its default
    ok_ = readValue(*it, ref, prefix_ + name, error_);
  }
  bool ok() const { return ok_; }

 private:
  const json& object_;
  std::string prefix_;
  std::string* error_;
  bool ok_ = true;
};

bool readValue(const json& v, const FieldRef& ref, const std::string& where, std::string* error) {
  return std::visit(
      [&](const auto& slot) -> bool {
        using T = std::decay_t<decltype(slot)>;
        if constexpr (std::is_same_v<T, int32_t*>) {
          return readInt(v, slot, where, error);
        } else if constexpr (std::is_same_v<T, float*>) {
          return readFloat(v, slot, where, error);
        } else if constexpr (std::is_same_v<T, bool*>) {
          if (!v.is_boolean()) return fail(error, where, "true or false", v);
          *slot = v.get<bool>();
          return true;
        } else if constexpr (std::is_same_v<T, Vec2*>) {
          return readMembers(v, {{"x", &slot->x}, {"y", &slot->y}}, "a point {\"x\",\"y\"}", where,
                             error);
        } else if constexpr (std::is_same_v<T, Vec3*>) {
          return readMembers(v, {{"x", &slot->x}, {"y", &slot->y}, {"z", &slot->z}},
                             "a point {\"x\",\"y\",\"z\"}", where, error);
        } else if constexpr (std::is_same_v<T, Color*>) {
          return readMembers(v, {{"r", &slot->r}, {"g", &slot->g}, {"b", &slot->b}, {"a", &slot->a}},
                             "a colour {\"r\",\"g\",\"b\",\"a\"}", where, error);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<ListAccess>>) {
          if (!v.is_array()) return fail(error, where, "a list", v);
          if (!slot->resizable() && v.size() != slot->size()) return fail(error, where, "a list of fixed length", v);
          slot->resize(v.size());
          for (std::size_t i = 0; i < v.size(); ++i)
            if (!readValue(v[i], slot->at(i), where + "[" + std::to_string(i) + "]", error)) return false;
          return true;
        } else if constexpr (std::is_same_v<T, RecordSlot>) {
          if (!v.is_object()) return fail(error, where, "an object", v);
          JsonReader inner(v, where + ".", error);
          slot.describe(inner);
          return inner.ok();
        } else {
          if (error != nullptr) *error = where + ": this kind of field has no file form";
          return false;
        }
      },
      ref);
}

}  // namespace

std::string formatShortestFloat(float value) {
  if (!std::isfinite(value)) return "null";
  // The shortest digits, found by asking printf for 1, 2, ... 9 significant digits (9 always
  // read back). std::to_chars would do this directly, but the browser build's C++ library
  // has no floating-point to_chars.
  std::string s;
  for (int digits = 1; digits <= 9; ++digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    s = withDotDecimal(buf);
    if (readsBackAs(s, value)) break;
  }
  // s is "[-]d[.ddd]e(+|-)EE": split it into sign, digits and decimal exponent, then lay the
  // number out plainly where that stays readable.
  std::string sign;
  if (s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  std::size_t e = s.find('e');
  std::string digits = s.substr(0, 1) + (e > 2 ? s.substr(2, e - 2) : "");
  int exponent = std::atoi(s.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  if (digits == "0") return sign + "0.0";
  if (exponent >= -6 && exponent <= 20) {
    const int before = exponent + 1;  // digits before the decimal point
    if (before >= n) return sign + digits + std::string(before - n, '0') + ".0";
    if (before > 0) return sign + digits.substr(0, before) + "." + digits.substr(before);
    return sign + "0." + std::string(-before, '0') + digits;
  }
  std::string mantissa = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "");
  return sign + mantissa + "e" + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
}

std::string toCompactJson(const LevelInfo& info) {
  // describe() is not const; it only hands out the fields, so a copy serves.
  LevelInfo copy = info;
  std::string out = "{";
  JsonWriter writer(out);
  copy.describe(writer);
  out += '}';
  return out;
}

bool parseLevelInfo(const std::string& text, LevelInfo* out, std::string* error) {
  json root;
  // The file is small; the limits keep a hostile one from nesting or growing without end.
  if (!parseJson(text, "", JsonLimits{1u << 20, 16}, &root, error)) return false;
  if (!root.is_object()) {
    if (error != nullptr) *error = std::string("expected a JSON object, got ") + root.type_name();
    return false;
  }
  LevelInfo fresh;
  JsonReader reader(root, "", error);
  fresh.describe(reader);
  if (!reader.ok()) return false;
  *out = std::move(fresh);
  return true;
}

}  // namespace hs
