(function(){
if(document.location.protocol !== 'https:' && document.location.protocol !== 'http:'){return;}
const exceptions = ["example.com","news.example.org"];
const isExcepted = function(host){
  let name = String(host).toLowerCase();
  if(name.endsWith('.')){ name = name.slice(0, -1); }
  return exceptions.some(function(exception){ return name === exception || name.endsWith('.' + exception); });
};
if(isExcepted(document.location.hostname)){return;}
if(document.location.ancestorOrigins){
  for(const origin of Array.from(document.location.ancestorOrigins)){
    const match = /^https?:\/\/([^/:]+)(?::[0-9]+)?(?:\/|$)/i.exec(origin);
    if(match && isExcepted(match[1])){return;}
  }
}else if(exceptions.length > 0 && window !== window.top){
  try{ if(isExcepted(window.top.location.hostname)){return;} }catch(error){return;}
}
const runCSS = function(){
const cssData = {"css.specific.easylist":{"extra":{"kept":[1,2]},"hasEntities":true,"hostnames":["a.example","b.example","c.example"],"regexes":["x","y",2],"rulesetId":"easylist","selectorListRefs":[0,1,2],"selectorLists":["0","","2,-1"],"selectors":[".ad","{\"selector\":\"div\"}","#banner"]},"css.specific.easyprivacy":{"hasEntities":false,"hostnames":[],"regexes":[],"rulesetId":"easyprivacy","selectorListRefs":[],"selectorLists":[],"selectors":[]},"css.specific.ublock-filters":{"hasEntities":false,"hostnames":[],"regexes":[],"rulesetId":"ublock-filters","selectorListRefs":[],"selectorLists":[],"selectors":[]},"filteringModeDetails":{"none":["example.com","news.example.org"]}};
const cssSession = Object.create(null);
const chrome = {storage: {
  local: {get: async function(key){ const answer = {}; answer[key] = cssData[key]; return answer; }},
  session: {
    get: async function(key){ const answer = {}; answer[key] = cssSession[key]; return answer; },
    set: async function(values){ Object.assign(cssSession, values); }
  }
}};
self.cssAPI = {insert: function(css){
  const style = document.createElement('style');
  style.setAttribute('data-wrenloft-blocking', 'compatible');
  style.textContent = css;
  (document.head || document.documentElement).appendChild(style);
}};
if(typeof Set.prototype.difference !== 'function'){
  Object.defineProperty(Set.prototype, 'difference', {configurable: true, writable: true, enumerable: false,
    value: function(other){ const result = new Set(); for(const value of this){ if(!other.has(value)){ result.add(value); } } return result; }});
}
self.isolatedAPI = self.isolatedAPI || {};

;
(function() {
const specificImports = [];
})();

;
(function() {
const genericSelectorMaps = [];
})();

;
(function() {
const specificImports = [];
})();

;
(function() {
const genericSelectorMaps = [];
})();

;
(function() {
const specificImports = [];
})();

;
(function() {
const genericSelectorMaps = [];
})();

;
(function uBOL_cssSpecific() {
})();

;
(function uBOL_cssGeneric() {
})();

};
if(document.documentElement === null){document.addEventListener('DOMContentLoaded',runCSS,{once:true});}else{runCSS();}
})();