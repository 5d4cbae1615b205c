#include "app/program/app_hooks.h"

namespace nuvra {

AppHooks& app_hooks() {
  static AppHooks hooks;
  return hooks;
}

}  // namespace nuvra
