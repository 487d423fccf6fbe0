// The component registry: every component type the scene data may name, how to create it,
// and the public operations that controls, animation events and scenario scripts may call
// on it. Operations are declared once here and serve the scene file and scripts alike.
#pragma once

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/decimal.h"
#include "engine/base/result.h"
#include "engine/scene/component.h"

namespace lagoon {

// Calls an operation with text arguments; returns an empty string or the reason it failed.
using Operation = std::function<std::string(Component&, std::span<const std::string>)>;

struct OperationInfo {
  Operation call;
  size_t arity = 0;  // number of arguments it takes
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, OperationInfo, std::less<>> operations;
  std::vector<std::string> templates;  // templates it clones by name, checked when the scene loads
};

namespace detail {

template <class T>
bool ParseArgument(const std::string& text, T& out) {
  using V = std::remove_cvref_t<T>;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if constexpr (std::is_same_v<V, bool>) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
  } else if constexpr (std::is_same_v<V, std::string>) {
    out = text;
    return true;
  } else if constexpr (std::is_enum_v<V>) {
    std::underlying_type_t<V> raw{};
    auto [end, ec] = std::from_chars(first, last, raw);
    if (ec != std::errc() || end != last) return false;
    out = static_cast<V>(raw);
    return true;
  } else if constexpr (std::is_floating_point_v<V>) {
    return ParseDecimal(text, out);
  } else {
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
  }
}

// Parses the text arguments, calls `method` and returns "" or the reason it failed: a
// wrong argument count, an argument it cannot read, or the failure a Status method reports.
template <class T, class R, class... Args, size_t... I>
std::string Invoke(T& component, R (T::*method)(Args...), std::string_view name,
                   std::span<const std::string> args, std::index_sequence<I...>) {
  if (args.size() != sizeof...(Args)) {
    return std::string(name) + " takes " + std::to_string(sizeof...(Args)) + " argument(s), got " +
           std::to_string(args.size());
  }
  std::tuple<std::remove_cvref_t<Args>...> values;
  std::string error;
  auto parse_one = [&](auto& value, size_t index) {
    if (error.empty() && !ParseArgument(args[index], value)) {
      error = "argument " + std::to_string(index + 1) + " of " + std::string(name) + ": cannot read \"" +
              args[index] + "\"";
    }
  };
  (parse_one(std::get<I>(values), I), ...);
  (void)parse_one;  // unused for operations without arguments
  if (!error.empty()) return error;
  if constexpr (std::is_void_v<R>) {
    (component.*method)(std::get<I>(values)...);
  } else {
    const Status status = (component.*method)(std::get<I>(values)...);
    // An empty message would read as success: the caller must still learn that it failed.
    if (!status) return status.Error().empty() ? std::string(name) + " failed" : status.Error();
  }
  return {};
}

}  // namespace detail

// Fluent declaration of one component type's operations. A method returns nothing, or a
// Status whose failure becomes the call's error.
template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}
  template <class R, class... Args>
  ComponentTypeBuilder& Operation(std::string name, R (T::*method)(Args...)) {
    static_assert(std::is_void_v<R> || std::is_same_v<R, Status>, "an operation returns nothing or a Status");
    std::string label = name;
    type_->operations[std::move(name)] = OperationInfo{
        [method, label](Component& c, std::span<const std::string> args) {
          return detail::Invoke(static_cast<T&>(c), method, label, args, std::index_sequence_for<Args...>{});
        },
        sizeof...(Args)};
    return *this;
  }
  // A template the component clones by name: a scene holding the component does not start
  // without it, so a missing file is found at launch, not at the first throw.
  ComponentTypeBuilder& Clones(std::string template_name) {
    type_->templates.push_back(std::move(template_name));
    return *this;
  }

 private:
  ComponentType* type_;
};

class ComponentRegistry {
 public:
  template <class T>
  ComponentTypeBuilder<T> Register() {
    ComponentType& type = types_[std::string(T::kTypeName)];
    type.name = std::string(T::kTypeName);
    type.create = [] { return std::make_unique<T>(); };
    return ComponentTypeBuilder<T>(type);
  }
  const ComponentType* Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, ComponentType, std::less<>>& Types() const { return types_; }

 private:
  std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace lagoon
