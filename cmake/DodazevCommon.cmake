# Build settings shared by every Dodazev target. Targets link `dodazev_common`
# instead of setting flags one by one.
add_library(dodazev_common INTERFACE)

target_compile_features(dodazev_common INTERFACE cxx_std_20)

target_compile_options(dodazev_common INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                -Wnon-virtual-dtor -Woverloaded-virtual
                                                # Records are made with designated initializers that
                                                # leave defaulted fields out on purpose.
                                                -Wno-missing-field-initializers)
if(DODAZEV_WERROR)
    target_compile_options(dodazev_common INTERFACE -Werror)
endif()

# Qt strictness: no implicit conversions between char* and QString, no Qt keywords
# (GLib headers use `signals` as an identifier), no deprecated API.
target_compile_definitions(dodazev_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_KEYWORDS
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER
    QT_STRICT_ITERATORS
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)

if(DODAZEV_BUILD_FUZZERS)
    # Every library is instrumented for coverage; the harnesses add libFuzzer's main.
    target_compile_options(dodazev_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                    -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(dodazev_common INTERFACE -fsanitize=address,undefined)
endif()

if(DODAZEV_SANITIZE)
    target_compile_options(dodazev_common INTERFACE -fsanitize=address,undefined
                                                    -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(dodazev_common INTERFACE -fsanitize=address,undefined)
endif()

# Hardening, as Debian builds its packages: a read-only relocation table bound
# at start, and checked string and memory functions where the optimiser
# allows them (the sanitizers check those calls themselves).
target_compile_options(dodazev_common INTERFACE -fstack-protector-strong)
if(NOT DODAZEV_SANITIZE AND NOT DODAZEV_BUILD_FUZZERS)
    target_compile_options(dodazev_common INTERFACE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
target_link_options(dodazev_common INTERFACE -Wl,-z,relro -Wl,-z,now)
