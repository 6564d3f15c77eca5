// Drives a page in a headless Chromium through its DevTools protocol, for the web tests and
// the web benchmark: real input events (Input.dispatchKeyEvent, Input.dispatchMouseEvent)
// and screenshots (Page.captureScreenshot), on the commands of one client.
//
//   node treiber.mjs CHROMIUM PROFILORDNER SKALA BREITE HOEHE
// (SKALA the display's device pixel ratio, BREITE x HOEHE the viewport in CSS pixels)
// listens on a free port of 127.0.0.1, prints "port N" and serves one connection. Each command
// is one line, words parted by tabs; each answer one line, "ok[\tWERT]" or "fehler\tWARUM";
// "bild" answers "bild\tBREITE\tHOEHE" followed by BREITE x HOEHE x 3 bytes, RGB row by row.
//   oeffne URL                       a new page, loaded
//   taste ART CODE KEY TEXT VK W     ART keyDown or keyUp; TEXT the character typed ("" none);
//                                    W 1: a repetition of a held key
//   zeiger ART X Y KNOPF KNOEPFE     ART mousePressed, mouseMoved, mouseReleased; KNOPF left,
//                                    right, middle or none; KNOEPFE the buttons held (bits)
//   rad X Y DX DY                    a wheel turn (CSS pixels, positive DY towards the user)
//   bild                             a screenshot of the viewport
//   werte AUSDRUCK                   the expression's value in the page, as JSON
//   konsole                          the page's console lines since the last call, as JSON
//   sichere PFAD                     a screenshot into the PNG file PFAD
//   ende                             closes the browser and ends
import fs from 'node:fs';
import net from 'node:net';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [chromium, profil, skala, breite, hoehe] = process.argv.slice(2);

const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--user-data-dir=' + profil,
  // The display's pixel ratio, as a display of that scale gives it (rather than emulated per page).
  '--force-device-scale-factor=' + (skala || '1')];
// Chromium's sandbox needs a user of its own; as root it refuses to start with it.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, pipe: true,
  defaultViewport: null });

let page = null, cdp = null, konsole = [];
let modifikatoren = 0; // Alt 1, Control 2, Meta 4, Shift 8, as the protocol counts them

const MODIFIKATOR = { AltLeft: 1, AltRight: 1, ControlLeft: 2, ControlRight: 2, MetaLeft: 4, MetaRight: 4,
  ShiftLeft: 8, ShiftRight: 8 };

// A PNG of Chromium's (8 bits a channel, RGB or RGBA, not interlaced) as RGB bytes.
function lesePng(png) {
  let p = 8, breite = 0, hoehe = 0, farben = 0;
  const daten = [];
  while (p < png.length) {
    const laenge = png.readUInt32BE(p), typ = png.toString('latin1', p + 4, p + 8);
    const inhalt = png.subarray(p + 8, p + 8 + laenge);
    if (typ === 'IHDR') {
      breite = inhalt.readUInt32BE(0); hoehe = inhalt.readUInt32BE(4);
      if (inhalt[8] !== 8 || inhalt[12] !== 0) throw new Error('PNG ohne 8 Bit oder mit Zeilensprung');
      farben = { 2: 3, 6: 4 }[inhalt[9]];
      if (!farben) throw new Error('PNG-Farbtyp ' + inhalt[9]);
    } else if (typ === 'IDAT') daten.push(inhalt);
    p += 12 + laenge;
  }
  const roh = zlib.inflateSync(Buffer.concat(daten));
  const zeile = breite * farben, aus = Buffer.alloc(breite * hoehe * 3);
  let vorige = Buffer.alloc(zeile), jetzt = Buffer.alloc(zeile);
  for (let y = 0; y < hoehe; y++) {
    const f = roh[y * (zeile + 1)], q = roh.subarray(y * (zeile + 1) + 1, (y + 1) * (zeile + 1));
    for (let i = 0; i < zeile; i++) {
      const a = i >= farben ? jetzt[i - farben] : 0, b = vorige[i], c = i >= farben ? vorige[i - farben] : 0;
      let v = q[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      jetzt[i] = v & 255;
    }
    for (let x = 0; x < breite; x++) jetzt.copy(aus, (y * breite + x) * 3, x * farben, x * farben + 3);
    [vorige, jetzt] = [jetzt, vorige];
  }
  return { breite, hoehe, rgb: aus };
}

// A screenshot of the viewport as a PNG, in device pixels (a clip's scale multiplies the
// display's pixel ratio).
async function bildschirm() {
  const v = (await cdp.send('Runtime.evaluate', { returnByValue: true,
    expression: '[innerWidth, innerHeight]' })).result.value;
  const r = await cdp.send('Page.captureScreenshot', { format: 'png', optimizeForSpeed: true,
    clip: { x: 0, y: 0, width: v[0], height: v[1], scale: 1 } });
  return Buffer.from(r.data, 'base64');
}

const befehle = {
  async oeffne(url) {
    if (page) await page.close();
    konsole = [];
    modifikatoren = 0;
    page = await browser.newPage();
    page.on('console', (m) => konsole.push(m.text()));
    page.on('pageerror', (e) => konsole.push('Seitenfehler: ' + e.message));
    cdp = await page.createCDPSession();
    // The viewport in CSS pixels, the display's pixel ratio left as it is (0).
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: +breite, height: +hoehe, deviceScaleFactor: 0,
      mobile: false });
    await page.goto(url, { waitUntil: 'load' });
    return '';
  },
  async taste(art, code, key, text, vk, wiederholung) {
    const m = MODIFIKATOR[code];
    if (m && art === 'keyDown') modifikatoren |= m;
    const e = { type: art === 'keyDown' && text ? 'keyDown' : art === 'keyDown' ? 'rawKeyDown' : 'keyUp', code, key,
      windowsVirtualKeyCode: +vk, nativeVirtualKeyCode: +vk, modifiers: modifikatoren,
      autoRepeat: wiederholung === '1' };
    if (art === 'keyDown' && text) { e.text = text; e.unmodifiedText = text; }
    if (code.startsWith('Numpad')) e.location = 3;
    else if (/(Left|Right)$/.test(code) && m) e.location = code.endsWith('Left') ? 1 : 2;
    await cdp.send('Input.dispatchKeyEvent', e);
    if (m && art === 'keyUp') modifikatoren &= ~m;
    return '';
  },
  async zeiger(art, x, y, knopf, knoepfe) {
    await cdp.send('Input.dispatchMouseEvent', { type: art, x: +x, y: +y, button: knopf, buttons: +knoepfe,
      clickCount: art === 'mouseMoved' ? 0 : 1, modifiers: modifikatoren });
    return '';
  },
  async rad(x, y, dx, dy) {
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x: +x, y: +y, deltaX: +dx, deltaY: +dy,
      modifiers: modifikatoren });
    return '';
  },
  async werte(ausdruck) {
    const r = await cdp.send('Runtime.evaluate', { expression: ausdruck, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + ' ' + (r.exceptionDetails.exception?.description ?? ''));
    return JSON.stringify(r.result.value ?? null);
  },
  async sichere(pfad) {
    fs.writeFileSync(pfad, await bildschirm());
    return '';
  },
  async konsole() {
    const k = konsole;
    konsole = [];
    return JSON.stringify(k);
  },
};

const server = net.createServer((verbindung) => {
  server.close(); // one client
  let puffer = '';
  let kette = Promise.resolve();
  const antworte = (zeile) => verbindung.write(zeile + '\n');
  verbindung.on('data', (d) => {
    puffer += d.toString('utf8');
    let i;
    while ((i = puffer.indexOf('\n')) >= 0) {
      const [name, ...worte] = puffer.slice(0, i).split('\t');
      puffer = puffer.slice(i + 1);
      kette = kette.then(async () => {
        try {
          if (name === 'ende') {
            await browser.close();
            antworte('ok');
            verbindung.end();
            process.exit(0);
          }
          if (name === 'bild') {
            const b = lesePng(await bildschirm());
            verbindung.write('bild\t' + b.breite + '\t' + b.hoehe + '\n');
            verbindung.write(b.rgb);
            return;
          }
          if (!befehle[name]) throw new Error('unbekannter Befehl ' + name);
          const wert = await befehle[name](...worte);
          antworte(wert === '' ? 'ok' : 'ok\t' + wert.replace(/[\n\t]/g, ' '));
        } catch (e) {
          antworte('fehler\t' + String(e && e.message || e).replace(/[\n\t]/g, ' '));
        }
      });
    }
  });
  verbindung.on('close', async () => { await browser.close().catch(() => {}); process.exit(0); });
});
server.listen(0, '127.0.0.1', () => console.log('port ' + server.address().port));
