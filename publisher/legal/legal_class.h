#pragma once
// `LegalClass` and `LegalInfo`: the remote legal-dates document,
// `{"legal": {"privacyUpdate": 1700000000, "touUpdate": 1700000000, ...}}`. Dates are Unix times in
// seconds; missing members read as 0 or empty, unknown ones are ignored.

#include <string>

#include "engine/reflect/type_builder.h"

struct LegalInfo {
    int privacyUpdate = 0;
    int appleprivacyUpdate = 0;
    int touUpdate = 0;
    int appletouUpdate = 0;
    std::string privacyUrl;
    std::string appleprivacyUrl;
    std::string touUrl;
    std::string appletouUrl;

    static void Reflect(engine::TypeBuilder<LegalInfo>& t) {
        t.Field("privacyUpdate", &LegalInfo::privacyUpdate)
            .Field("appleprivacyUpdate", &LegalInfo::appleprivacyUpdate)
            .Field("touUpdate", &LegalInfo::touUpdate)
            .Field("appletouUpdate", &LegalInfo::appletouUpdate)
            .Field("privacyUrl", &LegalInfo::privacyUrl)
            .Field("appleprivacyUrl", &LegalInfo::appleprivacyUrl)
            .Field("touUrl", &LegalInfo::touUrl)
            .Field("appletouUrl", &LegalInfo::appletouUrl);
    }
};

struct LegalClass {
    LegalInfo legal;

    static void Reflect(engine::TypeBuilder<LegalClass>& t) { t.Field("legal", &LegalClass::legal); }
};
