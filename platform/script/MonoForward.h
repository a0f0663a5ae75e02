#pragma once

// The runtime's handle types, named without its headers so that views can carry them.
extern "C" {
typedef struct _MonoType MonoType;
typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;
typedef struct _MonoDomain MonoDomain;
}
