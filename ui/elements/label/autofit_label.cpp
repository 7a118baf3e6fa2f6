#include "ui/elements/label/autofit_label.h"

#include <cstring>
#include <string>

#include "base/files/fichero_kvx.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

DString PartePorLaMitad(const DString& texto) {
    std::string s(texto.c_str());
    size_t i = s.size() / 2;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.insert(i, 1, '\n');
    return DString(s.c_str());
}

TPDAUIEngineElementAutoFitLabel::TPDAUIEngineElementAutoFitLabel() {
    tag = "autofitlabel";
    align = kAlignCenter;
    pack = kAlignCenter;
}

void TPDAUIEngineElementAutoFitLabel::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        int32_t a = minimumFontSize, b = maximumFontSize, c = maxLines;
        bool d = autoCalculateMaxLines;
        *flujo >> a >> b >> c >> d;
        if (!flujo->Error_Lectura()) minimumFontSize = a, maximumFontSize = b, maxLines = c, autoCalculateMaxLines = d;
    } else if (nodo) {
        const float s = GetPDAUIEngineSkinSettings()->scale;
        minimumFontSize = nodo->GetAttributeInt("minimumFontSize", minimumFontSize, s);
        maximumFontSize = nodo->GetAttributeInt("maximumFontSize", maximumFontSize, s);
        maxLines = nodo->GetAttributeInt("maxLines", maxLines, 1.0f);
        autoCalculateMaxLines = nodo->GetAttributeBool("autoCalculateMaxLines", autoCalculateMaxLines);
    }
    fittedText = "";
}

void TPDAUIEngineElementAutoFitLabel::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    f << static_cast<int32_t>(minimumFontSize) << static_cast<int32_t>(maximumFontSize) << static_cast<int32_t>(maxLines)
      << autoCalculateMaxLines;
}

void TPDAUIEngineElementAutoFitLabel::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementAutoFitLabel*>(&origen);
    if (!o) return;
    minimumFontSize = o->minimumFontSize;
    maximumFontSize = o->maximumFontSize;
    maxLines = o->maxLines;
    autoCalculateMaxLines = o->autoCalculateMaxLines;
}

void TPDAUIEngineElementAutoFitLabel::SetBounds(int l, int t, int w, int h) {
    TPDAUIEngineElement::SetBounds(l, t, w, h);
    fittedText = "";
}

void TPDAUIEngineElementAutoFitLabel::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    TRectIG dentro = R;
    borders[kEstadoNormal].DeflateRect(dentro);
    backgrounds[kEstadoNormal].Paint(dc, dentro);
    borders[kEstadoNormal].Paint(dc, R);
    const int bw = borders[kEstadoNormal].width;
    TRectIG C(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
              R.bottom - bw - padding.bottom);

    int flags = align == kAlignCenter ? 0x1 : (align == kAlignEnd ? 0x2 : 0);
    int lineas;
    if (autoCalculateMaxLines) {
        // Line breaks become blanks; a text without any is left as it is, uncopied.
        if (std::strpbrk(label.c_str(), "\r\n")) {
            std::string s(label.c_str());
            for (char& c : s)
                if (c == '\r' || c == '\n') c = ' ';
            label = s.c_str();
        }
        lineas = -1;
        flags |= 0x14;
    } else {
        lineas = std::strchr(label.c_str(), '\r') ? 2 : 1;
        if (maxLines != -1 && maxLines < lineas) lineas = maxLines;
        if (lineas == 1) flags |= 0x20 | (pack == kAlignCenter ? 0x4 : (pack == kAlignEnd ? 0x8 : 0));
        else flags = 0x11;
    }
    if (label.IsEmpty() || label == "--" || !engine) return;

    if (!(fittedText == label)) {
        const DString medido = autoCalculateMaxLines ? PartePorLaMitad(label) : label;
        int tam = engine->MeasureTextInRect(medido, font, C, flags, maxLines);
        if (tam < minimumFontSize) tam = minimumFontSize;
        if (tam > maximumFontSize) tam = maximumFontSize;
        font.size = tam;
        font.CreateFont(&dc);
        fittedText = label;
        if (autoCalculateMaxLines && !std::strpbrk(label.c_str(), " \r\n")) label = PartePorLaMitad(label);
    }
    if (lineas > 1 && pack == kAlignCenter) {
        const int alto = engine->GetLineHeight(font, label, lineas, C.Width());
        if (alto < C.Height()) C.top += C.Height() / 2 - alto / 2;
    }
    engine->AdjustFontSize(font);
    engine->DrawText(dc, label, C, font, flags, lineas, foregrounds[kEstadoNormal]);
}
