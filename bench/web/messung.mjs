// The web benchmark: the game's page against the bare page (nackt.html), each in a headless
// Chromium of its own driven through the DevTools protocol, and the size of what a player
// downloads. Prints judging lines in the form of bench/run (RATIO / LIMIT ... PASS|FAIL, INFO).
//
//   node messung.mjs CHROMIUM WEBSERVER SPIELORDNER NACKTORDNER RUNDEN
//
// - Start: from the navigation's start to the first picture (the mark "wirkpult: erstes Bild"
//   both pages set when their first picture is on the canvas), ten loads each, taking turns,
//   with the browser's cache off (a player's first visit, from this machine's server).
// - Key to canvas pixels: a real key event (Input.dispatchKeyEvent) moves the square by 20
//   cells, D and A in turn; a probe in the page, ahead of the page's own listeners, takes the
//   key event's time and then looks at two pixels of the canvas between the page's tasks until
//   the square's new left edge is black and the old one white. RUNDEN keys to each page, one
//   page after the other, the order turned every round. Besides, to the first animation frame
//   that shows it (INFO).
// - Download: the page's files as they are, gzip'd (-9) and brotli'd (quality 11).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [chromium, webserver, spielOrdner, nacktOrdner, rundenText] = process.argv.slice(2);
const runden = +rundenText || 300;

function urteil(art, was, wert, ziel, gut) {
  console.log(`${art} ${was}: ${wert} (target ${ziel}) ${gut ? 'PASS' : 'FAIL'}`);
}
const info = (t) => console.log('INFO ' + t);
const ms = (v) => v.toFixed(v < 10 ? 2 : 1) + ' ms';
function anteil(werte, p) {
  const s = [...werte].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
}
const median = (w) => anteil(w, 0.5);

function bediene(ordner) {
  return new Promise((fertig, fehler) => {
    const p = spawn('python3', [webserver, ordner, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    p.stdout.once('data', (d) => fertig({ prozess: p, adresse: d.toString().trim() }));
    p.once('error', fehler);
  });
}

// Where the probe looks: the square's left edge in cell row 55 (its rows are 50 to 110; the
// game's circle never crosses there on its grid).
const SONDE = `
  window.__messung = { werte: [] };
  window.addEventListener('keydown', function (e) {
    var t0 = e.timeStamp, ziel = window.__ziel;
    if (!ziel) return;
    var c = document.getElementById('wirkpult-brett').getContext('2d');
    var kanal = new MessageChannel();
    kanal.port1.onmessage = function () {
      var neu = c.getImageData(ziel.neu, 55, 1, 1).data[0], alt = c.getImageData(ziel.alt, 55, 1, 1).data[0];
      if (neu === 0 && alt === 255) {
        var t1 = performance.now();
        requestAnimationFrame(function (t2) { window.__messung.werte.push([t1 - t0, t2 - t0]); });
        return;
      }
      if (performance.now() - t0 > 2000) { window.__messung.werte.push(null); return; }
      kanal.port2.postMessage(0);
    };
    kanal.port2.postMessage(0);
  }, true);`;

async function browser() {
  const profil = fs.mkdtempSync(path.join(os.tmpdir(), 'wirkpult-messung-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + profil];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const b = await puppeteer.launch({ executablePath: chromium, headless: true, args, pipe: true });
  const page = await b.newPage();
  await page.setViewport({ width: 408, height: 549 });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.evaluateOnNewDocument(SONDE);
  return { b, page, cdp, profil };
}

async function erstesBild(seite, adresse) {
  await seite.page.goto(adresse, { waitUntil: 'load' });
  await seite.page.waitForFunction(() => performance.getEntriesByName('wirkpult: erstes Bild').length > 0,
    { timeout: 10000, polling: 5 });
  return seite.page.evaluate(() => performance.getEntriesByName('wirkpult: erstes Bild')[0].startTime);
}

const pause = (t) => new Promise((r) => setTimeout(r, t));

async function taste(seite, code) {
  const key = code === 'KeyD' ? 'd' : 'a';
  await seite.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', code, key, text: key, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0) });
  await seite.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', code, key, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0) });
}

// One key to the page: the square from x to the other place; the probe's reading.
async function messe(seite) {
  const nachRechts = seite.x === 50;
  const neu = nachRechts ? 70 : 50, alt = nachRechts ? 50 : 70;
  const n = await seite.page.evaluate((neu, alt) => { window.__ziel = { neu, alt }; return window.__messung.werte.length; }, neu, alt);
  await taste(seite, nachRechts ? 'KeyD' : 'KeyA');
  seite.x = neu;
  for (let i = 0; i < 300; i++) {
    await pause(i === 0 ? 25 : 10);
    const w = await seite.page.evaluate((n) => window.__messung.werte.length > n ? window.__messung.werte[n] : undefined, n);
    if (w !== undefined) return w;
  }
  return null;
}

const spielServer = await bediene(spielOrdner);
const nacktServer = await bediene(nacktOrdner);
const spiel = await browser(), nackt = await browser();
try {
  // Start-up.
  const start = { spiel: [], nackt: [] };
  for (let i = 0; i < 10; i++) {
    for (const [name, seite, server] of i % 2 ? [['nackt', nackt, nacktServer], ['spiel', spiel, spielServer]]
                                              : [['spiel', spiel, spielServer], ['nackt', nackt, nacktServer]])
      start[name].push(await erstesBild(seite, server.adresse));
  }
  const sSpiel = median(start.spiel), sNackt = median(start.nackt);
  urteil('LIMIT', 'web: load to first picture, game (median of 10, cache off)', ms(sSpiel), '< 1000 ms', sSpiel < 1000);
  info(`web: load to first picture, median of 10: game ${ms(sSpiel)}, bare page ${ms(sNackt)}, game / bare page ${(sSpiel / sNackt).toFixed(2)}`);

  // Key to canvas pixels, on pages loaded afresh (the square at (50, 50)).
  for (const [seite, server] of [[spiel, spielServer], [nackt, nacktServer]]) {
    await erstesBild(seite, server.adresse);
    seite.x = 50;
  }
  await pause(500);
  const werte = { spiel: [], nackt: [] }, frames = { spiel: [], nackt: [] };
  let verfehlt = 0;
  for (let r = 0; r < runden; r++) {
    for (const [name, seite] of r % 2 ? [['nackt', nackt], ['spiel', spiel]] : [['spiel', spiel], ['nackt', nackt]]) {
      const w = await messe(seite);
      if (!w) { verfehlt++; continue; }
      werte[name].push(w[0]);
      frames[name].push(w[1]);
    }
  }
  const p99 = anteil(werte.spiel, 0.99), p50 = median(werte.spiel);
  const n99 = anteil(werte.nackt, 0.99), n50 = median(werte.nackt);
  // A headless Chromium holds some 2 % of the keys of either page for most of a frame: the p99
  // of either lies close to 16.7 ms, so the limit is at the edge on a busy machine, and the
  // comparison with the bare page tells more of the game.
  urteil('LIMIT', 'web: key to canvas pixels p99, game in headless Chromium', ms(p99), '< 16.7 ms', p99 < 16.7);
  const verhaeltnis = p99 / n99, mitte = p50 / n50;
  urteil('RATIO', 'web: key to canvas pixels p50, game / bare page', mitte.toFixed(2), '<= 1.15', mitte <= 1.15);
  urteil('RATIO', 'web: key to canvas pixels p99, game / bare page', verhaeltnis.toFixed(2), '<= 1.5', verhaeltnis <= 1.5);
  urteil('LIMIT', 'web: keys whose picture never came', String(verfehlt), '<= 0', verfehlt <= 0);
  info(`web: key to canvas pixels, ${runden} keys each: game p50 ${ms(p50)}, p99 ${ms(p99)}; bare page p50 ${ms(n50)}, p99 ${ms(n99)}; game / bare page p50 ${(p50 / n50).toFixed(2)}`);
  info(`web: key to the animation frame that shows it: game p50 ${ms(median(frames.spiel))}, p99 ${ms(anteil(frames.spiel, 0.99))}; bare page p50 ${ms(median(frames.nackt))}, p99 ${ms(anteil(frames.nackt, 0.99))}`);

  // What a player downloads.
  let roh = 0, gz = 0, br = 0;
  const teile = [];
  for (const datei of fs.readdirSync(spielOrdner).sort()) {
    const inhalt = fs.readFileSync(path.join(spielOrdner, datei));
    const g = zlib.gzipSync(inhalt, { level: 9 }).length;
    const b = zlib.brotliCompressSync(inhalt, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    roh += inhalt.length; gz += g; br += b;
    teile.push(`${datei} ${(inhalt.length / 1024).toFixed(0)} KB (gzip ${(g / 1024).toFixed(0)} KB)`);
  }
  urteil('LIMIT', 'web: the game\'s download, gzip', (gz / 1024).toFixed(0) + ' KB', '< 1024 KB', gz < 1024 * 1024);
  info(`web: the game's download: ${(roh / 1024).toFixed(0)} KB as served, gzip ${(gz / 1024).toFixed(0)} KB, brotli ${(br / 1024).toFixed(0)} KB; ${teile.join(', ')}`);
} finally {
  for (const s of [spiel, nackt]) {
    await s.b.close().catch(() => {});
    fs.rmSync(s.profil, { recursive: true, force: true });
  }
  spielServer.prozess.kill();
  nacktServer.prozess.kill();
}
