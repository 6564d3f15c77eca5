// The page side of the board window, built into the program's script (--pre-js): it finds the
// page's elements (seite.html), lays them out at one device pixel per unit, paints the canvas
// with what the library computed, and hands the browser's pointer, wheel, key and zoom-field
// events to the library (wirkpult_* in Start.cpp). Only the main thread runs any of it: the
// library calls it from there (EM_ASM), and the workers never do.
var wirkpultSeite = (function () {
  'use strict';
  var fenster, brett, malen, feld, schilder = [];
  var gelernt = {};      // code -> the character that key gave without modifiers
  var layout = null;     // the browser's layout map, where it has one
  var kurzwahl = {};     // the Control, Alt and system keys held (code -> true)
  var knoepfe = 0;       // the pointer's buttons held, as the DOM's bits
  var vorher = null;     // the zoom field before an edit: its text and cursor

  var KURZWAHL = { ControlLeft: 1, ControlRight: 1, AltLeft: 1, AltRight: 1, MetaLeft: 1, MetaRight: 1, OSLeft: 1, OSRight: 1 };

  function ruf(name, typen, werte) { return Module.ccall(name, 'number', typen, werte); }

  // ---- geometry: one unit is one device pixel --------------------------------------------

  function skaliere() {
    var dpr = window.devicePixelRatio || 1;
    fenster.style.zoom = String(1 / dpr);
    // A new ratio (another display, the browser's own zoom) is told by a media query.
    var q = window.matchMedia('(resolution: ' + dpr + 'dppx)');
    var einmal = function () { q.removeEventListener('change', einmal); skaliere(); };
    q.addEventListener('change', einmal);
  }

  // The pointer in units, relative to the board and to the window.
  function orte(e) {
    var r = brett.getBoundingClientRect(), f = fenster.getBoundingClientRect();
    var s = r.width > 0 ? brett.width / r.width : 1; // units per CSS pixel
    return [(e.clientX - r.left) * s, (e.clientY - r.top) * s, (e.clientX - f.left) * s, (e.clientY - f.top) * s];
  }

  // ---- focus ---------------------------------------------------------------------------

  function ziel() {
    var a = document.activeElement;
    return a === brett ? 1 : a === feld ? 2 : 0;
  }
  function keinFokus() {
    var a = document.activeElement;
    if (a && a !== document.body && a.blur) a.blur();
  }
  // What lies under the pointer takes the focus: the board, the zoom field, or nothing.
  function fokusNach(x, y) {
    var el = document.elementFromPoint(x, y);
    if (el === brett) brett.focus({ preventScroll: true });
    else if (el === feld) feld.focus({ preventScroll: true });
    else keinFokus();
  }

  // ---- pointer --------------------------------------------------------------------------

  var BIT = [1, 4, 2]; // DOM button 0 left, 1 middle, 2 right -> the buttons' bits
  function knopf(b) { return b === 0 ? 0 : b === 2 ? 1 : b === 1 ? 2 : 3; } // Geste::Knopf

  function zeiger(art, b, e) {
    var o = orte(e);
    Module._wirkpult_zeiger(art, b, o[0], o[1], o[2], o[3]);
  }

  function druck(e, b) {
    knoepfe |= BIT[b] || 0;
    zeiger(0, knopf(b), e);
  }
  function los(e, b) {
    knoepfe &= ~(BIT[b] || 0);
    zeiger(2, knopf(b), e);
  }

  function zeigerEinrichten() {
    brett.addEventListener('pointerdown', function (e) {
      if (e.pointerType !== 'mouse' && !e.isPrimary) return;
      e.preventDefault(); // no text selection, no focus change of the browser's own
      brett.setPointerCapture(e.pointerId);
      brett.focus({ preventScroll: true });
      druck(e, e.pointerType === 'mouse' ? e.button : 0);
    });
    brett.addEventListener('pointermove', function (e) {
      if (e.pointerType !== 'mouse' && !e.isPrimary) return;
      // Another button pressed or released while one is held comes as a movement.
      if (e.pointerType === 'mouse' && e.button >= 0) {
        var bit = BIT[e.button] || 0;
        if ((e.buttons & bit) && !(knoepfe & bit)) druck(e, e.button);
        else if (!(e.buttons & bit) && (knoepfe & bit)) los(e, e.button);
        return;
      }
      zeiger(1, 3, e);
    });
    brett.addEventListener('pointerup', function (e) {
      if (e.pointerType !== 'mouse' && !e.isPrimary) return;
      los(e, e.pointerType === 'mouse' ? e.button : 0);
      fokusNach(e.clientX, e.clientY);
    });
    brett.addEventListener('pointercancel', function (e) {
      for (var b = 0; b < 3; b++) if (knoepfe & BIT[b]) los(e, b);
    });
    brett.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    brett.addEventListener('wheel', function (e) {
      e.preventDefault();
      // Eighths of a degree, 120 a notch, positive away from the user.
      var ax, ay;
      if (typeof e.wheelDeltaY === 'number') {
        ax = e.wheelDeltaX; ay = e.wheelDeltaY;
      } else {
        var f = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 120 : 1.2;
        ax = -e.deltaX * f; ay = -e.deltaY * f;
      }
      var o = orte(e);
      Module._wirkpult_rad(Math.round(ax), Math.round(ay), e.shiftKey ? 1 : 0, o[0], o[1], o[2], o[3]);
    }, { passive: false });
    // Presses and releases elsewhere (the labels, the bar's gaps, the page) take the focus away.
    document.addEventListener('pointerdown', function (e) {
      if (e.target === brett || e.target === feld) return;
      if (fenster.contains(e.target)) e.preventDefault();
      keinFokus();
    });
    document.addEventListener('pointerup', function (e) {
      if (e.target !== brett && e.target !== feld) keinFokus();
    });
  }

  // ---- keys -----------------------------------------------------------------------------

  function einZeichen(k) { return typeof k === 'string' && k.length > 0 && Array.from(k).length === 1; }

  // The character the key gives without modifiers under the layout in use: as the event says
  // when none is held, else as that key said before, or as the browser's layout map says; a
  // letter under Shift is that letter. 0: unknown (named by its US place); U+FFFD: none.
  function zeichenVon(e) {
    var mod = e.ctrlKey || e.altKey || e.metaKey || (e.getModifierState && e.getModifierState('AltGraph'));
    if (e.key === 'Dead') return 0xfffd;
    if (einZeichen(e.key) && !mod && !e.shiftKey) {
      gelernt[e.code] = e.key;
      return e.key.codePointAt(0);
    }
    if (einZeichen(e.key) && !mod && /^[a-z]$/i.test(e.key)) return e.key.codePointAt(0);
    var z = gelernt[e.code] || (layout && layout.get(e.code));
    return einZeichen(z) ? z.codePointAt(0) : 0;
  }

  var ZUSTELLUNG = { brett: 0, fenster: 1, keine: 2 };

  function taste(e, runter, zustellung) {
    return ruf('wirkpult_taste', ['number', 'string', 'number', 'number', 'number'],
               [runter ? 1 : 0, e.code || '', runter ? zeichenVon(e) : 0, e.repeat ? 1 : 0, zustellung]);
  }

  function tastenEinrichten() {
    if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
      navigator.keyboard.getLayoutMap().then(function (m) { layout = m; }, function () {});
    }
    window.addEventListener('keydown', function (e) {
      var z = ziel();
      var istKurzwahl = !!KURZWAHL[e.code];
      if (istKurzwahl) kurzwahl[e.code] = true;
      var tab = e.code === 'Tab' || e.key === 'Tab';
      if (z === 2) { // the zoom field takes the keys; Tab goes on to the board
        if (tab) { e.preventDefault(); brett.focus({ preventScroll: true }); }
        else if (e.key === 'Enter') e.preventDefault();
        return;
      }
      var kurz = istKurzwahl || Object.keys(kurzwahl).length > 0 || e.ctrlKey || e.altKey || e.metaKey;
      if (z === 1) { // the board takes every key, shortcuts too; Tab first, then the focus moves
        e.preventDefault();
        taste(e, true, ZUSTELLUNG.brett);
        if (tab && !kurz) feld.focus({ preventScroll: true });
        return;
      }
      if (tab) {
        e.preventDefault();
        taste(e, true, ZUSTELLUNG.keine);
        (e.shiftKey ? brett : feld).focus({ preventScroll: true });
        return;
      }
      var schnitt = (e.code === 'Delete' || e.code === 'Insert') && e.shiftKey;
      if (kurz || schnitt) { taste(e, true, ZUSTELLUNG.keine); return; }
      if (taste(e, true, ZUSTELLUNG.fenster)) e.preventDefault();
    }, true);
    window.addEventListener('keyup', function (e) {
      delete kurzwahl[e.code];
      if (ziel() !== 2) taste(e, false, ZUSTELLUNG.keine);
    }, true);
    window.addEventListener('blur', function () {
      kurzwahl = {};
      Module._wirkpult_alle_los();
    });
  }

  // ---- the zoom field -------------------------------------------------------------------

  function feldMelden() { ruf('wirkpult_feld', ['string'], [feld.value]); }
  // After an edit that the zoom rules turned back, the cursor stands where it stood before.
  function feldNachher() {
    if (vorher && feld.value === vorher.text) feld.setSelectionRange(vorher.cursor, vorher.cursor);
    vorher = null;
  }
  function feldSetzen(t, cursor) {
    feld.value = t;
    feld.setSelectionRange(cursor, cursor);
  }

  function feldEinrichten() {
    feld.addEventListener('focus', function () { Module._wirkpult_alle_los(); });
    feld.addEventListener('beforeinput', function (e) {
      vorher = { text: feld.value, cursor: feld.selectionStart };
      var a = feld.selectionStart, b = feld.selectionEnd;
      var daten = e.data;
      if (e.inputType === 'insertFromPaste' && e.dataTransfer) daten = e.dataTransfer.getData('text/plain');
      var einfuegen = e.inputType === 'insertText' || e.inputType === 'insertFromPaste' ||
                      e.inputType === 'insertReplacementText';
      if (a === b || !einfuegen || !daten) return; // one change: the input event tells it
      // Typed or pasted over a selection: two changes, the erasure, then the insertion where
      // the selection began, each judged on its own.
      e.preventDefault();
      daten = daten.replace(/[\r\n]/g, '');
      feldSetzen(feld.value.slice(0, a) + feld.value.slice(b), a);
      feldMelden();
      var p = Math.min(a, feld.value.length);
      feldSetzen(feld.value.slice(0, p) + daten + feld.value.slice(p), p + daten.length);
      feldMelden();
      feldNachher();
    });
    feld.addEventListener('input', function () {
      feldMelden();
      feldNachher();
    });
  }

  return {
    // Called once by NewWirkpult.
    richteEin: function () {
      fenster = document.getElementById('wirkpult');
      brett = document.getElementById('wirkpult-brett');
      feld = document.getElementById('wirkpult-zoom');
      schilder = [document.getElementById('wirkpult-zeit'), document.getElementById('wirkpult-text')];
      malen = brett.getContext('2d', { alpha: false });
      // The field is one "M" plus 24 units wide, whatever its text.
      var messen = document.createElement('canvas').getContext('2d');
      messen.font = window.getComputedStyle(feld).font;
      feld.style.width = (Math.ceil(messen.measureText('M').width) + 24) + 'px';
      skaliere();
      zeigerEinrichten();
      tastenEinrichten();
      feldEinrichten();
    },
    // The canvas's size in device pixels.
    groesse: function (b, h) {
      brett.width = b;
      brett.height = h;
      brett.style.width = b + 'px';
      brett.style.height = h + 'px';
    },
    lage: function (x, y) { brett.style.transform = 'translate(' + (x - 4) + 'px,' + (y - 4) + 'px)'; },
    sichtbar: function (an) { brett.style.visibility = an ? 'visible' : 'hidden'; },
    // Pixels b x h at (x, y) of the picture at ptr (zeilenabstand pixels a row, 4 bytes each).
    male: function (ptr, zeilenabstand, x, y, b, h) {
      var speicher = new Uint8Array(wasmMemory.buffer);
      var bild = malen.createImageData(b, h), d = bild.data;
      for (var r = 0; r < h; r++) {
        var a = ptr + ((y + r) * zeilenabstand + x) * 4;
        d.set(speicher.subarray(a, a + b * 4), r * b * 4);
      }
      malen.putImageData(bild, x, y);
    },
    erstesBild: function () {
      if (performance.mark) performance.mark('wirkpult: erstes Bild');
    },
    // A label's text (0 the time label, 1 the text label). The text label cuts a long text
    // short with an ellipsis and has it as its tooltip, up to 1000 characters.
    schild: function (welches, text) {
      var el = schilder[welches];
      var zeichen = Array.from(text);
      el.textContent = zeichen.length > 1024 ? zeichen.slice(0, 1024).join('') : text;
      if (welches === 1) el.title = text.length <= 1000 ? text : '';
    },
    // The zoom field's text set by the library: the cursor stays where it was.
    feldText: function (t) {
      var p = feld.selectionStart || 0;
      feldSetzen(t, Math.min(p, t.length));
    }
  };
})();
