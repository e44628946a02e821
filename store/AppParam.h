#pragma once

#include <QDateTime>
#include <QString>

// One configuration row (km_conf) or local setting, in memory.
struct TAppParam {
    int id = 0;
    int vi = 0;
    QString vc;
    QString vc1;
    double vfloat = 0;
    QDateTime vdat;
    QString cfg;
};

// Which member of a TAppParam a write stores.
enum ParamKind { KindVi = 0, KindVc = 1, KindVc1 = 2, KindVfloat = 3, KindVdat = 4, KindCfg = 5 };
