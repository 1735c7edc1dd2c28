// Collegata staticamente, Readline porterebbe dentro il database degli utenti (espansione di
// ~utente, completamento dei nomi di utenti), e la glibc statica che lo carica cade. Il
// collegamento fa arrivare qui ogni chiamata (-Wl,--wrap): nessun utente si trova mai.
#include <pwd.h>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): i nomi li vuole --wrap
extern "C" {
struct passwd* __wrap_getpwnam(const char* /*nome*/) {
  return nullptr;
}
struct passwd* __wrap_getpwuid(uid_t /*uid*/) {
  return nullptr;
}
struct passwd* __wrap_getpwent() {
  return nullptr;
}
void __wrap_setpwent() {}
void __wrap_endpwent() {}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
