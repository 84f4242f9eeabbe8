// The publisher console: reads the admin routes of this server and draws one page at a time. Every
// value from the server goes into the page as text, never as markup.
"use strict";

const API = "/admin/api/";
const POLL_MS = 2000;
let pollTimer = null;
let chart = null;

function el(tag, attributes, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {})) {
    if (name === "onclick" || name === "onchange" || name === "onsubmit") node.addEventListener(name.slice(2), value);
    else node.setAttribute(name, value);
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

// The line under the page: what went wrong, or (when `done`) what was just done.
function status(text, done) {
  const line = document.getElementById("status");
  line.textContent = text || "";
  line.className = done ? "good" : "bad";
}

// One admin route's data; a refusal (non-200 envelope) becomes an error with its message.
async function api(path, options) {
  const response = await fetch(API + path, Object.assign({ cache: "no-store" }, options || {}));
  const body = await response.json();
  if (body.code !== 200) throw new Error(body.msg || "HTTP " + response.status);
  return body.data;
}

function pad(n) {
  return String(n).padStart(2, "0");
}

function time(ms) {
  if (!ms) return "";
  const d = new Date(ms);
  return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + " " + pad(d.getHours()) + ":" +
    pad(d.getMinutes()) + ":" + pad(d.getSeconds());
}

// An identifier shown by its last four characters until a click reveals it whole.
function masked(id) {
  const text = String(id || "");
  const short = text.length > 4 ? "\u2026" + text.slice(-4) : text;
  const span = el("span", { class: "masked", title: "click to reveal", "data-full": text }, short);
  span.addEventListener("click", () => {
    span.textContent = span.textContent === text ? short : text;
  });
  return span;
}

function json(value) {
  return el("pre", {}, typeof value === "string" ? value : JSON.stringify(value, null, 1));
}

// A table of `rows`; each column is [title, row => cell content, "number" for right-aligned numbers].
function table(name, columns, rows, empty) {
  if (!rows.length) return el("p", { class: "muted", "data-table": name }, empty || "Nothing yet.");
  const head = el("tr", {}, columns.map(([title]) => el("th", {}, title)));
  const body = rows.map((row) =>
    el("tr", {}, columns.map(([, cell, kind]) => el("td", kind ? { class: kind } : {}, cell(row)))));
  return el("div", { class: "scroll" }, el("table", { "data-table": name }, el("thead", {}, head), el("tbody", {}, body)));
}

function select(name, options, chosen, onchange) {
  const node = el("select", { name: name, onchange: () => onchange(node.value) },
    options.map(([value, label]) => el("option", value === chosen ? { value: value, selected: "" } : { value: value }, label)));
  return node;
}

// An archive entry is a Category {t, k, v}; its value is what differs.
function categoryValue(category) {
  return category && typeof category === "object" && "v" in category ? category.v : category;
}

function valueOrDash(value) {
  return value === null || value === undefined ? "\u2013" : String(value);
}

// ---------------------------------------------------------------------------------------------------
// Pages

async function playersPage(main) {
  const players = await api("players");
  main.append(el("h2", {}, "Players (" + players.length + ")"),
    table("players", [
      ["Open id", (p) => masked(p.player)],
      ["First seen", (p) => time(p.firstSeen), "time"],
      ["Last seen", (p) => time(p.lastSeen), "time"],
      ["Logins", (p) => p.logins, "number"],
      ["Devices", (p) => p.devices, "number"],
      ["Archive version", (p) => valueOrDash(p.archiveVersion), "number"],
      ["Level", (p) => valueOrDash(p.level), "number"],
      ["Money", (p) => valueOrDash(p.money), "number"],
    ], players, "No player has logged in yet."));
}

function playerChoice(players, chosen, onchange, none) {
  const options = players.map((p) => [p.player, "\u2026" + p.player.slice(-4) + " (" + time(p.lastSeen) + ")"]);
  if (none) options.unshift(["", none]);
  return el("label", {}, "Player", select("player", options, chosen, onchange));
}

async function archivesPage(main, query) {
  const players = await api("players");
  const player = query.get("player") || (players[0] && players[0].player) || "";
  main.append(el("div", { class: "controls" }, playerChoice(players, player, (p) => go("archives", { player: p }))));
  if (!player) {
    main.append(el("p", { class: "muted" }, "No player yet."));
    return;
  }
  const archive = await api("archives?player=" + encodeURIComponent(player));
  main.append(el("h2", {}, "Versions (last " + archive.versions.length + " uploads)"),
    table("versions", [
      ["Time", (v) => time(v.time), "time"],
      ["Game version", (v) => v.gameVersion, "number"],
      ["Version", (v) => v.version, "number"],
      ["Keys changed", (v) => el("details", {}, el("summary", {}, v.keys.length + " keys"), v.keys.join(", "))],
    ], archive.versions, "No upload kept yet."));

  const comparable = archive.versions.filter((v) => v.contentKept && v.gameVersion === archive.gameVersion);
  if (comparable.length >= 2) {
    const from = query.get("from") || String(comparable[1].version);
    const to = query.get("to") || String(comparable[0].version);
    const options = comparable.map((v) => [String(v.version), "version " + v.version + " (" + time(v.time) + ")"]);
    const fromSelect = select("from", options, from, () => {});
    const toSelect = select("to", options, to, () => {});
    main.append(el("h2", {}, "Difference"), el("div", { class: "controls" },
      el("label", {}, "From", fromSelect), el("label", {}, "To", toSelect),
      el("button", { type: "button", onclick: () => go("archives", { player: player, from: fromSelect.value, to: toSelect.value }) },
        "Compare")));
    const diff = await api("archives/diff?player=" + encodeURIComponent(player) + "&gameVersion=" + archive.gameVersion +
      "&from=" + encodeURIComponent(from) + "&to=" + encodeURIComponent(to));
    main.append(table("diff", [
      ["Key", (c) => c.key],
      ["Change", (c) => c.change],
      ["Before", (c) => json(categoryValue(c.before))],
      ["After", (c) => json(categoryValue(c.after))],
    ], diff.changes, "Versions " + from + " and " + to + " hold the same content."));
  }

  main.append(el("h2", {}, "Current content (game version " + valueOrDash(archive.gameVersion) + ", archive version " +
    valueOrDash(archive.version) + ")"),
  table("content", [
    ["Key", (e) => e.key],
    ["Type", (e) => valueOrDash(e.type), "number"],
    ["Value", (e) => json(e.value)],
    ["Updated", (e) => time(e.time), "time"],
  ], archive.content, "The server holds no archive for this player."));
}

function rankTable(name, rows) {
  return table(name, [
    ["Rank", (r) => r.rank, "number"],
    ["Open id", (r) => masked(r.player)],
    ["Score", (r) => r.value, "number"],
    ["Name", (r) => r.name],
    ["Province", (r) => r.province],
    ["City", (r) => r.city],
    ["Time", (r) => time(r.time), "time"],
  ], rows, "No score yet.");
}

async function leaderboardsPage(main, query) {
  const players = await api("players");
  const player = query.get("player") || "";
  main.append(el("div", { class: "controls" }, playerChoice(players, player, (p) => go("leaderboards", { player: p }), "(no player)")));
  const boards = await api("leaderboards" + (player ? "?player=" + encodeURIComponent(player) : ""));
  for (const board of boards.boards) {
    const id = board.paramId === undefined ? "" : " (id " + board.paramId + ")";
    main.append(el("h2", {}, "Board \u201c" + board.key + "\u201d" + id + ": top " + board.rows.length + " of " + board.total));
    if (player) {
      main.append(el("h3", {}, "The chosen player's row"), board.player ? rankTable("player-row", [board.player])
        : el("p", { class: "muted" }, "This player has no score on this board."), el("h3", {}, "Top"));
    }
    main.append(rankTable("board", board.rows));
  }
  for (const board of boards.provinces) {
    main.append(el("h2", {}, "Provinces of \u201c" + board.key + "\u201d (id " + board.paramId + ")"),
      table("provinces", [
        ["Province", (r) => r.province],
        ["Players", (r) => r.players, "number"],
        ["Sum", (r) => r.sum, "number"],
      ], board.rows, "No province yet."));
  }
  if (!boards.boards.length && !boards.provinces.length) main.append(el("p", { class: "muted" }, "No leaderboard yet."));
}

function drawChart(canvas, perMinute) {
  if (chart) chart.destroy();
  chart = null;
  if (typeof window.Chart === "undefined") {
    canvas.replaceWith(el("p", { class: "muted" }, "The chart library is not installed (Debian package libjs-chart.js)."));
    return;
  }
  chart = new window.Chart(canvas, {
    type: "bar",
    data: {
      labels: perMinute.map((m) => time(m.minute).slice(11, 16)),
      datasets: [{ label: "tracking events per minute", data: perMinute.map((m) => m.events), backgroundColor: "#1f6feb" }],
    },
    options: { animation: false, maintainAspectRatio: false, scales: { y: { beginAtZero: true, ticks: { precision: 0 } } } },
  });
}

async function trackingPage(main) {
  const tracking = await api("tracking");
  const canvas = el("canvas", { id: "per-minute", "aria-label": "tracking events per minute, last hour" });
  main.append(el("h2", {}, "Events per minute (last hour)"), el("div", { class: "chart" }, canvas));
  drawChart(canvas, tracking.perMinute);
  main.append(el("h2", {}, "Refused batches (last " + tracking.refused.length + ")"),
    table("refused", [
      ["Time", (b) => time(b.time), "time"],
      ["App", (b) => b.appId],
      ["Code", (b) => b.status, "number"],
      ["Reason", (b) => el("span", { class: "bad" }, b.reason)],
      ["Events", (b) => b.actions.join(", ")],
      ["Bytes", (b) => b.bytes, "number"],
    ], tracking.refused, "No batch was refused."),
    el("h2", {}, "Latest events (" + tracking.events.length + ")"),
    table("events", [
      ["Time", (e) => time(e.time), "time"],
      ["App", (e) => e.appId],
      ["User", (e) => masked(e.uid)],
      ["Action", (e) => e.action],
      ["Properties", (e) => json(e.event.$props !== undefined ? e.event.$props : e.event)],
    ], tracking.events, "No tracking event yet."),
    el("h2", {}, "Latest analytics reports (" + tracking.reports.length + ")"),
    table("reports", [
      ["Time", (r) => time(r.time), "time"],
      ["Report", (r) => r.report],
      ["Open id", (r) => masked(r.player)],
      ["Game version", (r) => r.gameVersion],
      ["Body", (r) => json(r.body)],
    ], tracking.reports, "No analytics report yet."));
}

async function ordersPage(main) {
  const orders = await api("orders");
  const counts = {};
  for (const order of orders) counts[order.status] = (counts[order.status] || 0) + 1;
  const undelivered = orders.filter((o) => o.undelivered).length;
  main.append(el("h2", {}, "Orders (" + orders.length + ")"),
    el("p", { "data-summary": "orders" }, ["created", "paid", "delivered", "cancelled", "failed"]
      .map((s) => s + ": " + (counts[s] || 0)).join(" \u00b7 ") + " \u00b7 undelivered: " + undelivered),
    table("orders", [
      ["Order", (o) => o.orderSn],
      ["Open id", (o) => masked(o.player)],
      ["Goods", (o) => o.actionId, "number"],
      ["Price", (o) => o.price.toFixed(2) + " " + o.currency, "number"],
      ["Quantity", (o) => o.quantity, "number"],
      ["Status", (o) => el("span", { class: o.undelivered ? "bad" : o.status === "delivered" ? "good" : "" },
        o.status + (o.undelivered ? ", undelivered" : ""))],
      ["Created", (o) => time(o.created), "time"],
      ["Updated", (o) => time(o.updated), "time"],
    ], orders, "No order yet."));
}

async function codesPage(main) {
  const field = (label, name, attributes) => el("label", {}, label, el("input", Object.assign({ name: name }, attributes)));
  const form = el("form", { id: "new-code" },
    field("Code", "code", { required: "", minlength: "6", maxlength: "32", pattern: "[!-~]{6,32}" }),
    field("Goods", "goodsName", { required: "", maxlength: "64" }),
    field("Count", "goodsNum", { required: "", type: "number", min: "1", max: "1000000", value: "1" }),
    field("Uses allowed", "usesAllowed", { required: "", type: "number", min: "1", max: "1000000", value: "1" }),
    el("button", { type: "submit" }, "Create"));
  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    const data = new FormData(form);
    try {
      await api("redeem-codes", {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Korvel-Console": "create" },
        body: JSON.stringify({
          code: data.get("code"), goodsName: data.get("goodsName"),
          goodsNum: Number(data.get("goodsNum")), usesAllowed: Number(data.get("usesAllowed")),
        }),
      });
      status("Code " + data.get("code") + " created.", true);
      render();
    } catch (error) {
      status("Not created: " + error.message);
    }
  });
  const codes = await api("redeem-codes");
  main.append(el("h2", {}, "New code"), form, el("h2", {}, "Codes (" + codes.length + ")"),
    table("codes", [
      ["Code", (c) => c.code],
      ["From", (c) => c.source],
      ["Goods", (c) => c.goodsName],
      ["Count", (c) => c.goodsNum, "number"],
      ["Uses allowed", (c) => c.usesAllowed === null ? "once per player" : c.usesAllowed, "number"],
      ["Expires", (c) => c.expireEnd || "never"],
      ["Used by", (c) => c.uses.length ? c.uses.map((u) => el("div", {}, masked(u.player), " " + time(u.time))) : "\u2013"],
    ], codes));
}

async function realnamePage(main) {
  const checks = await api("realname-checks");
  main.append(el("h2", {}, "Real-name checks (" + checks.length + ")"),
    el("p", { class: "muted" }, "The server keeps only a masked number, never a name."),
    table("checks", [
      ["Time", (c) => time(c.time), "time"],
      ["Result", (c) => el("span", { class: c.result.startsWith("passed") ? "good" : "bad" }, c.result)],
      ["Number", (c) => c.number],
    ], checks, "No check yet."));
}

async function requestsPage(main) {
  const rows = [];
  const holder = el("div", {});
  main.append(el("h2", {}, "Requests (the last 500, live)"), holder);
  let last = 0;
  const poll = async () => {
    try {
      const answer = await api("requests?after=" + last);
      last = answer.last;
      rows.unshift(...answer.requests);
      rows.length = Math.min(rows.length, 500);
      holder.replaceChildren(table("requests", [
        ["Time", (r) => time(r.time), "time"],
        ["Method", (r) => r.method],
        ["Path", (r) => el("code", {}, r.path)],
        ["Status", (r) => el("span", { class: r.status >= 400 ? "bad" : "" }, r.status), "number"],
        ["Latency", (r) => r.milliseconds.toFixed(1) + " ms", "number"],
      ], rows, "No request yet."));
      status("");
    } catch (error) {
      status("Request log: " + error.message);
    }
  };
  await poll();
  pollTimer = window.setInterval(poll, POLL_MS);
}

const PAGES = {
  players: playersPage, archives: archivesPage, leaderboards: leaderboardsPage, tracking: trackingPage,
  orders: ordersPage, codes: codesPage, realname: realnamePage, requests: requestsPage,
};

function go(page, parameters) {
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries(parameters || {})) if (value) query.set(name, value);
  const text = query.toString();
  location.hash = page + (text ? "?" + text : "");
}

async function render() {
  if (pollTimer !== null) window.clearInterval(pollTimer);
  pollTimer = null;
  const [name, queryText] = location.hash.slice(1).split("?");
  const page = PAGES[name] ? name : "players";
  for (const link of document.querySelectorAll("#pages a")) link.classList.toggle("current", link.dataset.page === page);
  const main = document.getElementById("page");
  main.replaceChildren();
  main.dataset.page = page;
  main.dataset.ready = "no";
  try {
    await PAGES[page](main, new URLSearchParams(queryText || ""));
  } catch (error) {
    status("Could not load the page: " + error.message);
  }
  main.dataset.ready = "yes";
}

window.addEventListener("hashchange", () => {
  status("");
  render();
});
window.addEventListener("DOMContentLoaded", render);
