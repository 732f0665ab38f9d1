// The grown-up's details form, built for the privacy and account pages. The app gives the
// stored details by setInfo() and takes them back through getInfo() (pairs key=value joined by
// "&"); the page's button sends them and closes the page. The page sets window.ACCOUNT_TEXTS
// ({ en: {...}, ru: {...} }, with the keys title, about, realname, email, age, country, close)
// before this script.
(function () {
  "use strict";
  var KEYS = ["realname", "email", "age", "country"];
  var all = window.ACCOUNT_TEXTS || {};
  var lang = (/[?&]lang=([a-z]{2})/.exec(location.search) || [])[1];
  var texts = all[lang] || all.en || {};
  document.documentElement.lang = all[lang] ? lang : "en";

  function el(tag, id, text) {
    var node = document.createElement(tag);
    if (id) { node.id = id; }
    if (text !== undefined) { node.textContent = text; }
    return node;
  }
  // The title, the card with the note and one labelled field per detail, and the button.
  var form = el("div");
  form.className = "form";
  form.appendChild(el("p", "about", texts.about || ""));
  var types = { email: "email", age: "text" };
  KEYS.forEach(function (key) {
    var label = el("label");
    label.appendChild(el("span", "", texts[key] || ""));
    var input = el("input", key);
    input.type = types[key] || "text";
    input.autocomplete = "off";
    if (key === "age") { input.inputMode = "numeric"; }
    label.appendChild(input);
    form.appendChild(label);
  });
  var card = el("div");
  card.className = "card";
  card.appendChild(form);
  var close = el("button", "close", texts.close || "");
  close.className = "blue";
  document.body.classList.add("account");
  document.body.appendChild(el("h1", "title", texts.title || ""));
  document.body.appendChild(card);
  document.body.appendChild(close);

  function send(message) {
    if (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.pelluvia) {
      window.webkit.messageHandlers.pelluvia.postMessage(String(message));
    }
  }
  window.setInfo = function (info) {
    KEYS.forEach(function (key) {
      if (info && typeof info[key] === "string") { document.getElementById(key).value = info[key]; }
    });
  };
  window.getInfo = function () {
    send(KEYS.map(function (key) { return key + "=" + encodeURIComponent(document.getElementById(key).value); }).join("&"));
  };
  // The details go first, so the app has them before it closes the page.
  document.getElementById("close").addEventListener("click", function () { window.getInfo(); send("CloseWindow"); });
})();
